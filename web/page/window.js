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
async function mainShowReply(view, state, name, args, reply, sent = null) {
  if (!reply) return null;
  if (reply.window) view.transferIn(sent ? mainKeepNewInput(view, sent, reply.window) : reply.window);
  if (reply.design) state.design = reply.design;
  if (reply.run) state.run = reply.run;
  for (const box of reply.boxes || []) await messageBox(box.caption, box.text);
  if (reply.ask) {
    const answer = await messageBox(reply.ask.caption, reply.ask.text, reply.ask.answers);
    return mainSend(view, state, name, { ...args, answer });
  }
  // A refused field keeps the focus after the file dialogs, as on the desktop.
  if (reply.run) state.lastRefused = reply.run.stop?.kind === 'validation' ? reply.focus : null;
  mainFocus(view, reply.focus);
  return reply;
}

function mainFocus(view, id) {
  if (id !== null && id !== undefined) view.focus(id);
}

// The reply's window without what the user has changed since the request
// was sent: a reply that comes late does not take back newer typing.
function mainKeepNewInput(view, sent, window) {
  const now = view.transferOut();
  const kept = { ...window };
  for (const part of ['texts', 'checks', 'selected']) {
    if (!window[part]) continue;
    kept[part] = { ...window[part] };
    for (const id of Object.keys(now[part])) if (now[part][id] !== sent[part][id]) delete kept[part][id];
  }
  return kept;
}

// One module command on the window as the user left it.
async function mainSend(view, state, name, args = {}, reads = []) {
  const files = [...(kMainReads[name] || []), ...reads];
  const sent = view.transferOut();
  const reply = await command(name, { ...args, window: sent }, files);
  if (reply && reply.ok === false) {
    console.error(`velmora: ${name}: ${reply.error}`);
    return null;
  }
  return mainShowReply(view, state, name, args, reply, sent);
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
    mainFocus(view, state.lastRefused ?? state.calculate);
    return;
  }
  // The module decides whether ".sav" is added: both names are read fresh.
  await mainSend(view, state, 'save', { name }, [name, `${name}.sav`]);
}

// "Загрузить": the design files of the store, one chosen, loaded and calculated.
async function mainLoad(view, state) {
  const listed = await command('openDialog', { names: await store.list('') }, []);
  if (!listed) return;
  const names = listed.names;
  const dialog = new DialogView(kMainOpenDialog.template);
  dialog.setItems(kMainOpenDialog.list, names);
  dialog.setText(kMainOpenDialog.chosen, '');
  const list = kMainOpenDialog.list;
  const selectedName = () => (dialog.selected(list) >= 0 ? names[dialog.selected(list)] : null);
  dialog.onChange(list, () => dialog.setText(kMainOpenDialog.chosen, selectedName() ?? ''));
  // Without a selection the dialog stays open; a double click opens the entry.
  const openSelected = () => {
    if (selectedName() !== null) dialog.close(kMainOpenDialog.ok);
  };
  dialog.onCommand(kMainOpenDialog.ok, openSelected);
  dialog.control(list)?.addEventListener('dblclick', openSelected);
  const name = (await dialog.showModal()) === kMainOpenDialog.ok ? selectedName() : null;
  if (name === null) {
    mainFocus(view, state.lastRefused ?? state.calculate);
    return;
  }
  await mainSend(view, state, 'load', { name }, [name]);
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
    // Resolves once every command given so far is done (for the tests).
    idle: () => state.busy,
    send: (name, args) => mainSend(view, state, name, args),
    focusCalculate: () => mainFocus(view, state.calculate),
  };
}

// The window's start: the settings file, the database and the first
// calculation; again when the page works on another store. The window shows
// the module's state once the reply is in; its boxes follow in the queue.
async function mainStart(view, state) {
  const started = await command('start', { caption: Layout[102].caption }, [kMainCoreDatabase, kMainSettings]);
  return { started, shown: started ? mainShowReply(view, state, 'start', {}, started) : Promise.resolve(null) };
}

export async function startMainWindow(view) {
  const state = { design: [], run: null, calculate: null, lastRefused: null, busy: Promise.resolve() };
  const { started, shown } = await mainStart(view, state);
  if (!started) return null;
  state.busy = shown;
  const actions = started.actions;
  state.calculate = actions.calculate;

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
  // mode gives the selected core back, and in add mode names the new core.
  const picked = (id) => {
    const index = view.selected(id);
    return index >= 0 && view.text(id) === view.control(id).querySelector('select').options[index].text;
  };
  view.onChange(actions.coreList, () => {
    if (picked(actions.coreList)) queue(() => mainSend(view, state, 'coreSelected'));
    else if (!view.checked(actions.addMode)) queue(() => mainSend(view, state, 'coreEdited'));
  });
  view.onChange(actions.materialList, () => {
    if (picked(actions.materialList)) queue(() => mainSend(view, state, 'materialSelected'));
  });
  document.addEventListener('velmora-store-changed', () => queue(async () => (await mainStart(view, state)).shown));
  // A page cannot count on an exit: what the window shows is kept when the
  // page is hidden, as the desktop's exit keeps it.
  document.addEventListener('visibilitychange', () => {
    if (document.visibilityState === 'hidden') queue(() => command('exit', { window: view.transferOut() }, []));
  });
  if (globalThis.__velmora) globalThis.__velmora.mainWindow = ctx;  // what the browser tests drive
  return ctx;
}
