// The main window's commands (a first form: the start and the calculation).
import { command } from './module.js';
import { messageBox } from './boxes.js';

const kCalculate = 1;
const kStartFiles = ['BaseRingCores.txt', 'Velmora.ini', 'ReadMe.txt'];

function showWindowReply(view, reply) {
  if (!reply) return;
  view.transferIn(reply.window);
  (async () => {
    for (const box of reply.boxes ?? []) await messageBox(box.caption, box.text);
  })();
}

// Resolves once the window shows what the module says; boxes the start
// brings may still be open then.
export async function startMainWindow(view) {
  showWindowReply(view, await command('start', { window: view.transferOut() }, kStartFiles));
  view.onCommand(kCalculate, async () => {
    showWindowReply(view, await command('calculate', { window: view.transferOut() }, ['BaseRingCores.txt']));
  });
  document.addEventListener('velmora-store-changed', async () => {
    showWindowReply(view, await command('start', { window: view.transferOut() }, kStartFiles));
  });
}
