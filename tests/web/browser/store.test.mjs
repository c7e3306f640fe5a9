// The page's store: the shipped database put into an empty one, files read
// back as the bytes written, a picked folder (the picker replaced by its
// test hook) with Windows-1251 names, import and export.
import assert from 'node:assert/strict';
import { existsSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { test } from 'node:test';
import { bothWays, launchBrowser, openPage, repository, startServer } from './harness.mjs';

const shippedDatabase = readFileSync(join(repository, 'resources/BaseRingCores.txt'));
// A database of the user's own: the shipped one's first three cores.
const ownDatabase = shippedDatabase.subarray(0, shippedDatabase.indexOf('[', shippedDatabase.indexOf('[T16]') + 5));
// Every byte value, CR LF included: nothing on the way may decode them.
const allBytes = Uint8Array.from({ length: 256 }, (_, i) => i);

function bytesOf(page, name) {
  return page.evaluate(async (n) => {
    const bytes = await globalThis.__velmora.store.read(n);
    return bytes === null ? null : [...bytes];
  }, name);
}

bothWays('an empty store gets the shipped database, and files written read back whole', async ({ browser, url, mode }) => {
  const { page, errors } = await openPage(browser, url);
  const label = await page.$eval('[data-store-label]', (e) => e.textContent);
  assert.equal(label, mode === 'served' ? 'Файлы: хранилище браузера (OPFS)' : 'Файлы: хранилище браузера (IndexedDB)');
  assert.deepEqual(await bytesOf(page, 'BaseRingCores.txt'), [...shippedDatabase]);

  await page.evaluate(async (bytes) => {
    const { store } = globalThis.__velmora;
    await store.write('Дроссель 1.sav', Uint8Array.from(bytes));
    await store.write('b.SAV', Uint8Array.of(1));
    await store.write('b.SAV', Uint8Array.of(2, 3));  // a shorter file replaces a longer one whole
    await store.write('notes.txt', Uint8Array.of(4));
  }, [...allBytes]);
  assert.deepEqual(await bytesOf(page, 'Дроссель 1.sav'), [...allBytes]);
  assert.deepEqual(await bytesOf(page, 'b.SAV'), [2, 3]);
  assert.equal(await bytesOf(page, 'none.sav'), null);
  assert.deepEqual(await page.evaluate(() => globalThis.__velmora.store.list('.sav')), ['b.SAV', 'Дроссель 1.sav']);
  await page.evaluate(() => globalThis.__velmora.store.remove('b.SAV'));
  assert.deepEqual(await page.evaluate(() => globalThis.__velmora.store.list('.sav')), ['Дроссель 1.sav']);

  // A reload finds the same files, and does not put the shipped database
  // over one the user changed.
  await page.evaluate((bytes) => globalThis.__velmora.store.write('BaseRingCores.txt', Uint8Array.from(bytes)),
    [...ownDatabase]);
  const again = await openPage(browser, url);
  assert.deepEqual(await bytesOf(again.page, 'BaseRingCores.txt'), [...ownDatabase]);
  assert.deepEqual(await bytesOf(again.page, 'Дроссель 1.sav'), [...allBytes]);
  assert.deepEqual([...errors, ...again.errors], []);
});

// OPFS refuses pages from disk, so the folder handed to the hook is one of
// a served page's OPFS.
test('a picked folder with Windows-1251 names is the store, and is remembered across visits', async () => {
  const browser = await launchBrowser();
  const server = await startServer();
  try {
    const { page, errors } = await openPage(browser, server.url);
    const design = Uint8Array.from([0xc4, 0xf0, 0xee, 0xf1, 0xf1, 0xe5, 0xeb, 0xfc, 13, 10]);  // "Дроссель" CR LF
    await page.evaluate(async (files) => {
      const root = await navigator.storage.getDirectory();
      const folder = await root.getDirectoryHandle('Проекты №1', { create: true });
      for (const [name, bytes] of files) {
        const writable = await (await folder.getFileHandle(name, { create: true })).createWritable();
        await writable.write(Uint8Array.from(bytes));
        await writable.close();
      }
      globalThis.__velmoraPickFolder = async () => folder;
    }, [['Дроссель «А».sav', [...design]]]);
    await page.click('[data-store-command="pick"]');
    await page.waitForFunction(() => document.querySelector('[data-store-label]').textContent.includes('Проекты'));
    // The folder has no core database, and the window says so, as the desktop's does.
    await page.waitForSelector('[data-box]');
    await page.click('[data-box] button');
    assert.equal(await page.$eval('[data-store-label]', (e) => e.textContent), 'Файлы: папка «Проекты №1»');
    assert.deepEqual(await page.evaluate(() => globalThis.__velmora.store.list('.sav')), ['Дроссель «А».sav']);
    assert.equal(await bytesOf(page, 'notes.txt'), null);
    assert.deepEqual(await bytesOf(page, 'Дроссель «А».sav'), [...design]);
    assert.equal(await bytesOf(page, 'BaseRingCores.txt'), null, 'a folder keeps what it has');

    await page.evaluate(() => globalThis.__velmora.store.write('Дроссель «Б».sav', Uint8Array.of(0xc0, 13, 10)));
    const inFolder = await page.evaluate(async () => {
      const folder = await (await navigator.storage.getDirectory()).getDirectoryHandle('Проекты №1');
      return [...new Uint8Array(await (await (await folder.getFileHandle('Дроссель «Б».sav')).getFile()).arrayBuffer())];
    });
    assert.deepEqual(inFolder, [0xc0, 13, 10]);

    const again = await openPage(browser, server.url);
    assert.equal(await again.page.$eval('[data-store-label]', (e) => e.textContent), 'Файлы: папка «Проекты №1»');
    // The folder has no core database, and the window says so, as the desktop's does.
    await again.page.waitForSelector('[data-box]');
    await again.page.click('[data-box] button');
    await again.page.click('[data-store-command="browser"]');
    await again.page.waitForFunction(() => document.querySelector('[data-store-label]').textContent.includes('OPFS'));
    assert.deepEqual(await bytesOf(again.page, 'BaseRingCores.txt'), [...shippedDatabase]);
    assert.deepEqual([...errors, ...again.errors], []);
  } finally {
    await browser.close();
    await server.close();
  }
});

bothWays('files are imported into the store and exported from it as the same bytes', async ({ browser, url }) => {
  const folder = mkdtempSync(join(tmpdir(), 'velmora-files-'));
  try {
    const { page, errors } = await openPage(browser, url);
    writeFileSync(join(folder, 'Дроссель.sav'), allBytes);
    const [chooser] = await Promise.all([page.waitForFileChooser(), page.click('[data-store-command="import"]')]);
    await chooser.accept([join(folder, 'Дроссель.sav')]);
    await page.waitForFunction(async () => (await globalThis.__velmora.store.read('Дроссель.sav')) !== null);
    assert.deepEqual(await bytesOf(page, 'Дроссель.sav'), [...allBytes]);

    const downloads = join(folder, 'downloads');
    const session = await page.createCDPSession();
    await session.send('Browser.setDownloadBehavior', { behavior: 'allow', downloadPath: downloads });
    await page.click('[data-store-files]');
    await page.waitForFunction(() => [...document.querySelectorAll('[data-store-files] option')].some((o) => o.value === 'Дроссель.sav'));
    await page.select('[data-store-files]', 'BaseRingCores.txt');
    await page.click('[data-store-command="export"]');
    const exported = join(downloads, 'BaseRingCores.txt');
    for (let i = 0; i < 200 && !existsSync(exported); ++i) await new Promise((r) => setTimeout(r, 50));
    assert.deepEqual(readFileSync(exported), shippedDatabase);
    assert.deepEqual(errors, []);
  } finally {
    rmSync(folder, { recursive: true, force: true });
  }
});

bothWays('two tabs take turns with the store: a command waits while another tab holds it', async ({ browser, url }) => {
  const first = await openPage(browser, url);
  const second = await openPage(browser, url);
  await first.page.evaluate(() => {
    globalThis.release = null;
    navigator.locks.request('velmora-store', () => new Promise((resolve) => { globalThis.release = resolve; }));
  });
  await first.page.waitForFunction(() => globalThis.release !== null);
  await second.page.evaluate(() => {
    globalThis.done = false;
    globalThis.__velmora.command('about', {}, ['Velmora.ini']).then(() => { globalThis.done = true; });
  });
  await new Promise((r) => setTimeout(r, 300));
  assert.equal(await second.page.evaluate(() => globalThis.done), false, 'ran while the other tab held the store');
  await first.page.evaluate(() => globalThis.release());
  await second.page.waitForFunction(() => globalThis.done);
});

// The installer's shortcut names its working folder; the page offers it once.
test('the working folder the page is opened with is offered on the first visit alone', async () => {
  const path = 'C:\\Users\\Инженер\\Documents\\Velmora';
  const boxText = (page) => page.$eval('[data-box] .velmora-box-text', (e) => e.textContent);
  const answer = (page, index) => page.$$eval('[data-box] button', (buttons, i) => buttons[i].click(), index);
  for (const take of [true, false]) {
    const browser = await launchBrowser();
    const server = await startServer();
    try {
      const url = `${server.url}?folder=${encodeURIComponent(path)}`;
      const { page, errors } = await openPage(browser, url);
      await page.waitForSelector('[data-box]');
      assert.ok((await boxText(page)).includes(path));
      await page.evaluate(async (database) => {
        const folder = await (await navigator.storage.getDirectory()).getDirectoryHandle('Velmora', { create: true });
        const writable = await (await folder.getFileHandle('BaseRingCores.txt', { create: true })).createWritable();
        await writable.write(Uint8Array.from(database));
        await writable.close();
        globalThis.__velmoraPickFolder = async () => folder;
      }, [...ownDatabase]);
      await answer(page, take ? 0 : 1);
      const label = take ? 'Файлы: папка «Velmora»' : 'Файлы: хранилище браузера (OPFS)';
      await page.waitForFunction((l) => document.querySelector('[data-store-label]').textContent === l, {}, label);

      const again = await openPage(browser, url);
      await new Promise((done) => setTimeout(done, 300));
      assert.equal(await again.page.$('[data-box]'), null, 'asked once');
      assert.equal(await again.page.$eval('[data-store-label]', (e) => e.textContent), label);
      assert.deepEqual([...errors, ...again.errors], []);
    } finally {
      await browser.close();
      await server.close();
    }
  }
});
