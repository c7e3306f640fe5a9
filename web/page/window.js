// The main window of the page: every control wired to the module's command
// of the desktop window's command table, and what each reply says shown: the
// whole window, its message boxes in order, a question, the field to focus.
// The module holds the window's state and every word; this file holds none.

import { command } from './module.js';
import { messageBox } from './boxes.js';
import { DialogView } from './dialog.js';
import { store } from './store.js';
import { Layout } from './layout.js';
import { openAdviser } from './adviser.js';
import { openPlots } from './plots.js';
import { openReport } from './report.js';
import { openOptions } from './options.js';

const kMainCoreDatabase = 'BaseRingCores.txt';
const kMainSettings = 'Velmora.ini';
const kMainHelpFile = 'ReadMe.txt';

// The dialogs of the page's own windows, by template, and the controls their
// code names (the template's numbers).
const kMainSaveDialog = { template: 132, ok: 1, name: 1012 };
const kMainOpenDialog = { template: 131, ok: 1, list: 1009, chosen: 1011 };
const kMainHelpDialog = { template: 130, text: 1006 };
const kMainAboutDialog = { template: 100 };

// The files each module command reads, fresh from the store: the database
// before every command that may rewrite it, so that it is read back and merged.
const kMainReads = {
  addCore: [kMainCoreDatabase],
  deleteCore: [kMainCoreDatabase],
};

// Shows a reply: the window, then its boxes in order, then the focus. A
// question is asked and the same command sent again with the answer. Null
// when the module trapped (module.js has told the user).
async function mainShowReply(view, state, name, args, reply) {
  if (!reply) return null;
  if (reply.window) view.transferIn(reply.window);
  if (reply.design) state.design = reply.design;
  if (reply.run) state.run = reply.run;
  for (const box of reply.boxes || []) await messageBox(box.caption, box.text);
  if (reply.ask) {
    const answer = await messageBox(reply.ask.caption, reply.ask.text, reply.ask.answers);
    return mainSend(view, state, name, { ...args, answer });
  }
  if (reply.focus !== undefined && reply.focus !== null) mainFocus(view, reply.focus);
  return reply;
}

function mainFocus(view, id) {
  const element = view.control(id);
  if (!element) return;
  element.focus();
  if (typeof element.select === 'function') element.select();
}

// One module command on the window as the user left it.
async function mainSend(view, state, name, args = {}, reads = []) {
  const files = [...(kMainReads[name] || []), ...reads];
  const reply = await command(name, { ...args, window: view.transferOut() }, files);
  if (reply && reply.ok === false) {
    console.error(`velmora: ${name}: ${reply.error}`);
    return null;
  }
  return mainShowReply(view, state, name, args, reply);
}

// "Сохранить": the calculation the save makes, the proposed name to confirm
// or edit, then the save, which asks before it replaces another design.
async function mainSave(view, state) {
  const proposed = await mainSend(view, state, 'saveDialog');
  if (!proposed) return;
  const dialog = new DialogView(kMainSaveDialog.template);
  dialog.setText(kMainSaveDialog.name, proposed.name);
  const chosen = await dialog.showModal();
  const name = dialog.text(kMainSaveDialog.name);
  if (chosen !== kMainSaveDialog.ok) {
    mainFocus(view, proposed.focus ?? state.calculate);
    return;
  }
  // The module decides whether ".sav" is added: both names are read fresh.
  await mainSend(view, state, 'save', { name }, [name, `${name}.sav`]);
}

// "Загрузить": the design files of the store, one chosen, loaded and calculated.
async function mainLoad(view, state) {
  const names = await store.list('.sav');
  const dialog = new DialogView(kMainOpenDialog.template);
  dialog.setItems(kMainOpenDialog.list, names);
  dialog.setText(kMainOpenDialog.chosen, '');
  const itemAt = (index) => (index >= 0 ? mainItemText(dialog, kMainOpenDialog.list, index) : '');
  dialog.onChange(kMainOpenDialog.list, () => dialog.setText(kMainOpenDialog.chosen, itemAt(dialog.selected(kMainOpenDialog.list))));
  for (;;) {
    const chosen = await dialog.showModal();
    if (chosen !== kMainOpenDialog.ok) {
      mainFocus(view, state.lastFocus ?? state.calculate);
      return;
    }
    const index = dialog.selected(kMainOpenDialog.list);
    if (index < 0) continue;  // without a selection the dialog stays open
    const name = itemAt(index);
    await mainSend(view, state, 'load', { name }, [name]);
    return;
  }
}

async function mainHelp(view, state) {
  const reply = await mainSend(view, state, 'help', {}, [kMainHelpFile]);
  if (!reply || typeof reply.text !== 'string') return;
  const dialog = new DialogView(kMainHelpDialog.template);
  dialog.setText(kMainHelpDialog.text, reply.text);
  await dialog.showModal();
}

async function mainAbout() {
  await new DialogView(kMainAboutDialog.template).showModal();
}

// The context the other windows of the page work in.
function mainContext(view, state) {
  return {
    view,
    design: () => state.design,
    run: () => state.run,
    applyAdvice: (choice) => mainSend(view, state, 'applyAdvice', { choice }),
    setAdviserFilters: (filters) => mainSend(view, state, 'setAdviserFilters', { filters }),
    refresh: (reply) => mainShowReply(view, state, '', {}, reply),
    send: (name, args) => mainSend(view, state, name, args),
    focusCalculate: () => mainFocus(view, state.calculate),
  };
}

export async function startMainWindow(view) {
  const state = { design: [], run: null, calculate: null, busy: Promise.resolve() };
  const started = await command('start', { caption: Layout[102].caption }, [kMainCoreDatabase, kMainSettings]);
  if (!started) return;
  const actions = started.actions;
  for (const [id, action] of Object.entries(actions.commands)) {
    if (action === 'calculate' && state.calculate === null) state.calculate = Number(id);
  }
  await mainShowReply(view, state, 'start', {}, started);

  // One command at a time, in the order the user gave them.
  const queue = (run) => {
    state.busy = state.busy.then(run).catch((error) => console.error(error));
    return state.busy;
  };
  const ctx = mainContext(view, state);
  const pageActions = {
    save: () => mainSave(view, state),
    load: () => mainLoad(view, state),
    help: () => mainHelp(view, state),
    about: () => mainAbout(),
    options: () => openOptions(ctx),
    adviser: () => openAdviser(ctx),
    plots: () => openPlots(ctx),
    report: () => openReport(ctx),
  };
  for (const [id, action] of Object.entries(actions.commands)) {
    view.onCommand(Number(id), () => queue(() => (pageActions[action] ? pageActions[action]() : mainSend(view, state, action))));
  }
  // The core list: a pick selects and calculates a core; typing outside add
  // mode gives the selected core back.
  view.onChange(actions.coreList, () =>
    queue(() => {
      const index = view.selected(actions.coreList);
      const picked = index >= 0 && view.text(actions.coreList) === mainItemText(view, actions.coreList, index);
      return mainSend(view, state, picked ? 'coreSelected' : 'coreEdited');
    }),
  );
  view.onChange(actions.materialList, () => queue(() => mainSend(view, state, 'materialSelected')));
  // A page cannot count on an exit: what the window shows is kept when the
  // page is hidden, as the desktop's exit keeps it.
  document.addEventListener('visibilitychange', () => {
    if (document.visibilityState === 'hidden') queue(() => command('exit', { window: view.transferOut() }, []));
  });
  return ctx;
}

// The text of a list's item as the view shows it (a sorted list orders its items itself).
function mainItemText(view, id, index) {
  const element = view.control(id);
  const items = element?.options ?? element?.querySelectorAll?.('[data-item], option, li') ?? [];
  return items[index] ? items[index].textContent : '';
}
