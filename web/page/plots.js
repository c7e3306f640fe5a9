// "Графики": the figures of the main window's design as the module draws
// them (the same SVG as velmora-calc --plot), and on a tab of its own the
// drawing of its winding; "Сохранить..." downloads the tab shown as SVG.
import { DialogView } from './dialog.js';
import { command } from './module.js';
import { messageBox } from './boxes.js';
import { adviserDownload } from './adviser.js';

const kPlotsTemplate = 140;
const kPlotsArea = 1001, kPlotsSave = 1002, kPlotsClose = 2;

export async function openPlots(ctx) {
  const reply = await command('plots', { design: ctx.design() }, ['BaseRingCores.txt']);
  if (!reply) return;
  if (!reply.ok) return messageBox('', reply.error);
  for (const box of reply.boxes ?? []) await messageBox(box.caption, box.text);
  if (!reply.figure) return;
  const view = new DialogView(kPlotsTemplate);
  const area = view.control(kPlotsArea);
  area.textContent = '';
  Object.assign(area.style, { display: 'flex', flexDirection: 'column', background: '#fff' });
  const tabs = [{ title: reply.figureTitle, svg: reply.figure, file: reply.figureFile }];
  if (reply.drawing) tabs.push({ title: reply.drawingTitle, svg: reply.drawing, file: reply.drawingFile });
  const bar = document.createElement('div');
  bar.setAttribute('role', 'tablist');
  bar.style.cssText = 'display: flex; gap: 2px; background: var(--face, #efefef);';
  const page = document.createElement('div');
  page.style.cssText = 'flex: 1; min-height: 0; display: flex; justify-content: center;';
  let shown = 0;
  const show = (index) => {
    shown = index;
    // The document as it is, fitted to the area: its viewBox keeps its proportions.
    page.innerHTML = tabs[index].svg.replace(/^<\?xml[^>]*>\s*/, '');
    const svg = page.querySelector('svg');
    svg.setAttribute('width', '100%');
    svg.setAttribute('height', '100%');
    svg.dataset.plot = index === 0 ? 'figure' : 'drawing';
    bar.querySelectorAll('button').forEach((b, i) => b.setAttribute('aria-selected', String(i === index)));
  };
  tabs.forEach((tab, index) => {
    const button = document.createElement('button');
    button.type = 'button';
    button.setAttribute('role', 'tab');
    button.textContent = tab.title;
    button.addEventListener('click', () => show(index));
    bar.append(button);
  });
  bar.hidden = tabs.length < 2;  // the figures alone need no tab
  area.append(bar, page);
  show(0);
  view.onCommand(kPlotsSave, () =>
    adviserDownload(tabs[shown].file, new TextEncoder().encode(tabs[shown].svg), 'image/svg+xml'));
  view.onCommand(kPlotsClose, () => view.close(kPlotsClose));
  await view.showModal();
}

// For the browser tests: the window opened on a context of their own.
globalThis.__velmoraWindows = { ...globalThis.__velmoraWindows, openPlots };
