// The page's entry: the module, the store, the main window laid out from its
// template, and the line that says which store the files are in.
import { loadModule, callModule, command } from './module.js';
import { store } from './store.js';
import { DialogView } from './dialog.js';
import { messageBox } from './boxes.js';
import { PageWords } from './layout.js';
import { startMainWindow } from './window.js';

const kMainWindow = 102;

function storeButton(text, onClick) {
  const button = document.createElement('button');
  button.type = 'button';
  button.textContent = text;
  button.addEventListener('click', onClick);
  return button;
}

// Which store the page works on, and its commands: pick a folder, go back
// to the browser's storage, import files, export one.
function storeLine() {
  const line = document.createElement('div');
  line.className = 'velmora-store';
  line.dataset.store = '';
  const label = document.createElement('span');
  label.dataset.storeLabel = '';
  const pick = storeButton(PageWords.pickFolder, async () => {
    if ((await store.pickFolder()) === null) await messageBox(PageWords.failedCaption, PageWords.noFolderPicker);
  });
  pick.dataset.storeCommand = 'pick';
  const browser = storeButton(PageWords.browserStore, () => store.forgetFolder());
  browser.dataset.storeCommand = 'browser';
  const importButton = storeButton(PageWords.import, async () => {
    if ((await store.importFiles()).length > 0) store.changed();  // the window reads them again
  });
  importButton.dataset.storeCommand = 'import';
  const files = document.createElement('select');
  files.dataset.storeFiles = '';
  const exportButton = storeButton(PageWords.export, () => {
    if (files.value) store.exportFile(files.value);
  });
  exportButton.dataset.storeCommand = 'export';
  const refreshFiles = async () => {
    const names = await store.list('');
    const current = files.value;
    files.replaceChildren(...names.map((name) => new Option(name, name)));
    if (names.includes(current)) files.value = current;
  };
  files.addEventListener('focus', refreshFiles);
  files.addEventListener('pointerdown', refreshFiles);
  const update = () => {
    label.textContent = store.label();
    browser.hidden = store.kind !== 'folder';
    refreshFiles();
  };
  store.onChange(() => {
    update();
    document.dispatchEvent(new Event('velmora-store-changed'));
  });
  line.append(label, pick, browser, importButton, files, exportButton);
  update();
  return line;
}

async function main() {
  // The window is laid out while the module compiles and the store opens.
  const loading = Promise.all([loadModule(), store.open()]);
  const view = new DialogView(kMainWindow);
  // What the browser tests drive besides the window's controls.
  globalThis.__velmora = { view, store, callModule, command, messageBox, DialogView };
  view.showAsPage();
  await loading;
  document.body.append(storeLine());
  await startMainWindow(view);
  if (!view.root.contains(document.activeElement)) view.focusFirst();
  performance.mark('velmora-ready');
  document.documentElement.dataset.ready = '';
  document.dispatchEvent(new Event('velmora-ready'));
}

main().catch((e) => {
  console.error(e);
  document.documentElement.dataset.failed = String(e?.message ?? e);
});
