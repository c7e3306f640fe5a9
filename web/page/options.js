// "Параметры расчета...": the design's calculation options in the dialog
// 150, labelled from the module's rows; OK sends them, and an option the
// calculation would refuse keeps the dialog open on it.

import { command } from './module.js';
import { messageBox } from './boxes.js';
import { DialogView } from './dialog.js';

const kOptionsTemplate = 150;
const kOptionsOk = 1;
// The options' controls follow the module's rows from 1001 on; a number's
// label is 100 above its field, each explanation 110 above it.
const kOptionsFirst = 1001;
const kOptionsLabelOffset = 100;
const kOptionsExplanationOffset = 110;
const kOptionsMakersTolerance = 1006;

export async function openOptions(ctx) {
  const reply = await command('options', { window: ctx.view.transferOut() }, []);
  if (!reply) return;
  const dialog = new DialogView(kOptionsTemplate);
  reply.rows.forEach((row, i) => {
    const id = kOptionsFirst + i;
    dialog.setText(row.switch ? id : id + kOptionsLabelOffset, row.label);
    dialog.setText(id + kOptionsExplanationOffset, row.explanation);
    if (row.switch) dialog.setChecked(id, reply.options[row.key] !== 0);
    else dialog.setText(id, reply.options[row.key]);
  });
  dialog.setText(kOptionsMakersTolerance, reply.makersToleranceText);
  dialog.enable(kOptionsMakersTolerance, reply.makersTolerance !== '');
  dialog.onCommand(kOptionsMakersTolerance, () => dialog.setText(kOptionsFirst, reply.makersTolerance));
  let accepted = null;
  dialog.onCommand(kOptionsOk, async () => {
    const options = {};
    reply.rows.forEach((row, i) => {
      const id = kOptionsFirst + i;
      options[row.key] = row.switch ? (dialog.checked(id) ? 1 : 0) : dialog.text(id);
    });
    const set = await command('setOptions', { window: ctx.view.transferOut(), options }, []);
    if (!set) return;
    if (set.refused) {
      for (const box of set.boxes ?? []) await messageBox(box.caption, box.text);
      dialog.focus(set.focus);
      return;
    }
    accepted = set;
    dialog.close(kOptionsOk);
  });
  if ((await dialog.showModal()) === kOptionsOk && accepted) await ctx.refresh(accepted);
  else ctx.focusCalculate();
}
