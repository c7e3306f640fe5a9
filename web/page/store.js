// Where the page's files live: a folder the user picked (File System Access;
// the handle is kept in IndexedDB, and permission asked again on the first
// click of a later visit), else the browser's own storage: OPFS when the page
// is served, IndexedDB from file://, where OPFS refuses. Files are bytes and
// are always written whole. The caller holds the Web Lock 'velmora-store'
// around a read and the writes that follow it (module.js's command).
import { PageWords } from './layout.js';

// Base64 both ways, in chunks, for browsers without Uint8Array.fromBase64.
export function toBase64(bytes) {
  if (bytes.toBase64) return bytes.toBase64();
  let text = '';
  for (let i = 0; i < bytes.length; i += 32768) text += String.fromCharCode(...bytes.subarray(i, i + 32768));
  return btoa(text);
}

export function fromBase64(text) {
  if (Uint8Array.fromBase64) return Uint8Array.fromBase64(text);
  const binary = atob(text);
  const bytes = new Uint8Array(binary.length);
  for (let i = 0; i < binary.length; ++i) bytes[i] = binary.charCodeAt(i);
  return bytes;
}

const bundled = new Map();

// Bytes the page carries (the module, the shipped database, the help text),
// by the id of their script element.
export function bundledBytes(id) {
  if (!bundled.has(id)) bundled.set(id, fromBase64(document.getElementById(id).textContent.trim()));
  return bundled.get(id);
}

function request(r) {
  return new Promise((resolve, reject) => {
    r.onsuccess = () => resolve(r.result);
    r.onerror = () => reject(r.error);
  });
}

let database = null;

async function openDatabase() {
  if (database === null) {
    const r = indexedDB.open('velmora', 1);
    r.onupgradeneeded = () => {
      r.result.createObjectStore('files');
      r.result.createObjectStore('handles');
    };
    database = await request(r);
  }
  return database;
}

async function idb(storeName, mode, work) {
  const db = await openDatabase();
  const transaction = db.transaction(storeName, mode);
  const committed = new Promise((resolve, reject) => {
    transaction.oncomplete = resolve;
    transaction.onerror = transaction.onabort = () => reject(transaction.error);
  });
  const [result] = await Promise.all([request(work(transaction.objectStore(storeName))), committed]);
  return result;
}

function endsWith(name, suffix) {
  return name.toLowerCase().endsWith(suffix.toLowerCase());
}

// A directory handle's files: the picked folder or OPFS.
class FolderFiles {
  constructor(directory) {
    this.directory = directory;
  }

  async read(name) {
    try {
      const file = await (await this.directory.getFileHandle(name)).getFile();
      return new Uint8Array(await file.arrayBuffer());
    } catch (e) {
      if (e.name === 'NotFoundError' || e.name === 'TypeError') return null;
      throw e;
    }
  }

  async write(name, bytes) {
    // A writable stream writes a copy that replaces the file when closed, so
    // a tab closed half way leaves the old file whole.
    const stream = await (await this.directory.getFileHandle(name, { create: true })).createWritable();
    await stream.write(bytes);
    await stream.close();
  }

  async list(suffix) {
    const names = [];
    for await (const [name, handle] of this.directory.entries())
      if (handle.kind === 'file' && endsWith(name, suffix)) names.push(name);
    return names;
  }

  async remove(name) {
    try {
      await this.directory.removeEntry(name);
    } catch (e) {
      if (e.name !== 'NotFoundError') throw e;
    }
  }
}

// IndexedDB's files: one record of bytes by name, put in one transaction.
class DatabaseFiles {
  async read(name) {
    const bytes = await idb('files', 'readonly', (s) => s.get(name));
    return bytes === undefined ? null : new Uint8Array(bytes);
  }

  async write(name, bytes) {
    await idb('files', 'readwrite', (s) => s.put(new Uint8Array(bytes), name));
  }

  async list(suffix) {
    const names = await idb('files', 'readonly', (s) => s.getAllKeys());
    return names.filter((name) => endsWith(name, suffix));
  }

  async remove(name) {
    await idb('files', 'readwrite', (s) => s.delete(name));
  }
}

const kShippedDatabase = 'BaseRingCores.txt';

async function browserFiles() {
  if (location.protocol === 'http:' || location.protocol === 'https:') {
    try {
      return { kind: 'opfs', files: new FolderFiles(await navigator.storage.getDirectory()) };
    } catch (e) {
      console.warn(`velmora: no OPFS (${e.message}); the files go to IndexedDB`);
    }
  }
  return { kind: 'indexeddb', files: new DatabaseFiles() };
}

class Store {
  constructor() {
    this.kind = null;  // 'folder', 'opfs' or 'indexeddb'
    this.files = null;
    this.folderName = '';
    this.waitingFolder = null;  // a remembered folder not yet allowed again
    this.listeners = [];
  }

  // Opens the remembered folder, or the browser's storage with the shipped
  // database in it.
  async open() {
    const remembered = await idb('handles', 'readonly', (s) => s.get('folder'));
    if (remembered && (await remembered.queryPermission({ mode: 'readwrite' })) === 'granted') {
      this.useFolder(remembered);
      return;
    }
    await this.useBrowser();
    if (remembered) {
      this.waitingFolder = remembered;
      // Permission may only be asked for in answer to the user.
      document.addEventListener('pointerdown', () => this.askAgain(), { capture: true, once: true });
    }
  }

  async askAgain() {
    const folder = this.waitingFolder;
    if (folder === null) return;
    this.waitingFolder = null;
    if ((await folder.requestPermission({ mode: 'readwrite' })) === 'granted') this.useFolder(folder);
    this.changed();
  }

  useFolder(directory) {
    this.kind = 'folder';
    this.files = new FolderFiles(directory);
    this.folderName = directory.name;
    this.waitingFolder = null;
  }

  async useBrowser() {
    const { kind, files } = await browserFiles();
    this.kind = kind;
    this.files = files;
    this.folderName = '';
    if ((await files.read(kShippedDatabase)) !== null) return;
    await navigator.locks.request('velmora-store', async () => {
      if ((await files.read(kShippedDatabase)) === null) await files.write(kShippedDatabase, bundledBytes('velmora-cores'));
    });
  }

  // Which store the page works on, in the page's words.
  label() {
    if (this.waitingFolder) return PageWords.folderNeedsPermission.replace('{name}', this.waitingFolder.name);
    if (this.kind === 'folder') return PageWords.folderStore.replace('{name}', this.folderName);
    return this.kind === 'opfs' ? PageWords.opfsStore : PageWords.indexedDbStore;
  }

  // fn() after the page has moved to another store.
  onChange(fn) {
    this.listeners.push(fn);
  }

  changed() {
    for (const fn of this.listeners) fn();
  }

  read(name) {
    return this.files.read(name);
  }

  write(name, bytes) {
    return this.files.write(name, bytes);
  }

  // The names that end with `suffix` (ignoring case), in code point order;
  // the module sorts what it shows as the desktop does.
  async list(suffix) {
    return (await this.files.list(suffix)).sort();
  }

  remove(name) {
    return this.files.remove(name);
  }

  // Moves the page to a folder the user picks; false when none was picked.
  // `startIn` is where the picker opens ('documents' and the like).
  async pickFolder(startIn = undefined) {
    let directory;
    if (globalThis.__velmoraPickFolder) {
      directory = await globalThis.__velmoraPickFolder();
    } else if (globalThis.showDirectoryPicker) {
      try {
        directory = await showDirectoryPicker({ id: 'velmora', mode: 'readwrite', ...(startIn ? { startIn } : {}) });
      } catch (e) {
        if (e.name === 'AbortError') return false;
        throw e;
      }
    } else {
      return null;  // the browser has no folder picker
    }
    if ((await directory.requestPermission({ mode: 'readwrite' })) !== 'granted') return false;
    await idb('handles', 'readwrite', (s) => s.put(directory, 'folder'));
    this.useFolder(directory);
    this.changed();
    return true;
  }

  // Back to the browser's storage; the folder is forgotten.
  async forgetFolder() {
    await idb('handles', 'readwrite', (s) => s.delete('folder'));
    await this.useBrowser();
    this.changed();
  }

  // Files the user picks are copied into the store, each whole; the names
  // of those copied.
  async importFiles() {
    const input = document.createElement('input');
    input.type = 'file';
    input.multiple = true;
    const picked = await new Promise((resolve) => {
      input.addEventListener('change', () => resolve([...input.files]), { once: true });
      input.addEventListener('cancel', () => resolve([]), { once: true });
      input.click();
    });
    const contents = await Promise.all(picked.map(async (f) => [f.name, new Uint8Array(await f.arrayBuffer())]));
    await navigator.locks.request('velmora-store', async () => {
      for (const [name, bytes] of contents) await this.write(name, bytes);
    });
    return contents.map(([name]) => name);
  }

  // The file's bytes as a download of the same name.
  async exportFile(name) {
    const bytes = await navigator.locks.request('velmora-store', () => this.read(name));
    if (bytes === null) return false;
    const link = document.createElement('a');
    link.href = URL.createObjectURL(new Blob([bytes], { type: 'application/octet-stream' }));
    link.download = name;
    document.body.append(link);
    link.click();
    link.remove();
    setTimeout(() => URL.revokeObjectURL(link.href), 60000);
    return true;
  }
}

export const store = new Store();
