// The page's entry: the module, the store, the main window laid out from its
// template, and the line that says which store the files are in.
import { loadModule, callModule, command } from './module.js';
import { store } from './store.js';
import { DialogView } from './dialog.js';
import { messageBox } from './boxes.js';
import { PageWords } from './layout.js';
import { startMainWindow } from './window.js';

const kMainWindow = 102;

// A command of the store line; data-store-command names it for the tests.
function storeButton(text, name, onClick) {
  const button = document.createElement('button');
  button.type = 'button';
  button.textContent = text;
  button.dataset.storeCommand = name;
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
  const pick = storeButton(PageWords.pickFolder, 'pick', async () => {
    if ((await store.pickFolder()) === null) await messageBox(PageWords.programName, PageWords.noFolderPicker);
  });
  const browser = storeButton(PageWords.browserStore, 'browser', () => store.forgetFolder());
  const importButton = storeButton(PageWords.import, 'import', async () => {
    if ((await store.importFiles()).length > 0) store.changed();  // the window reads them again
  });
  const files = document.createElement('select');
  files.dataset.storeFiles = '';
  const exportButton = storeButton(PageWords.export, 'export', () => {
    if (files.value) store.exportFile(files.value);
  });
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

// The installer's shortcut opens the page with its working folder
// (?folder=<path>). A page cannot open a folder by its path, so on the first
// visit it names the folder and offers the picker; the answer is kept, and
// the offer is not made again.
async function offerWorkingFolder() {
  const path = new URLSearchParams(location.search).get('folder');
  const asked = 'velmora-folder-offered';
  if (!path || store.kind === 'folder' || store.waitingFolder || localStorage.getItem(asked) !== null) return;
  localStorage.setItem(asked, path);
  const text = PageWords.offerFolder.replace('{path}', path);
  if ((await messageBox(PageWords.programName, text, [PageWords.pickFolder, PageWords.browserStore])) !== 0) return;
  if ((await store.pickFolder('documents')) === null) await messageBox(PageWords.programName, PageWords.noFolderPicker);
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
  await offerWorkingFolder();
}

main().catch((e) => {
  console.error(e);
  document.documentElement.dataset.failed = String(e?.message ?? e);
});
