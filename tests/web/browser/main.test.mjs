// The page's main window against velmora-calc and the desktop's files: the
// results of a table of designs, the boxes of the stops, a core added and
// deleted, a design saved and loaded, and the settings file across a reload.
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import { readFileSync } from 'node:fs';
import { join } from 'node:path';
import { bothWays, openPage, repository } from './harness.mjs';
import { ulps } from '../Ulps.mjs';

const calc = process.env.VELMORA_CALC ?? join(repository, 'build/test/cli/velmora-calc');
const shippedCores = join(repository, 'resources/BaseRingCores.txt');
const cp1251 = new TextDecoder('windows-1251');

// velmora-calc --json of the starting design with these --set values.
function calcJson(sets) {
  const args = ['--db', shippedCores, '--json', ...sets.flatMap(([key, value]) => ['--set', `${key}=${value}`])];
  const run = spawnSync(calc, args, { encoding: 'utf8' });
  assert.ok(run.stdout, `velmora-calc ${args.join(' ')}: ${run.stderr}`);
  return JSON.parse(run.stdout);
}


// Every number of two JSON values, within 4 ulp (glibc's and musl's libm
// differ in the last bits); everything else exactly.
function assertClose(actual, expected, path = '') {
  if (typeof expected === 'number' && typeof actual === 'number') {
    assert.ok(ulps(actual, expected) <= 4, `${path}: ${actual} against ${expected}`);
  } else if (expected && typeof expected === 'object') {
    assert.deepEqual(Object.keys(actual ?? {}).sort(), Object.keys(expected).sort(), path);
    for (const key of Object.keys(expected)) assertClose(actual[key], expected[key], `${path}.${key}`);
  } else {
    assert.deepEqual(actual, expected, path);
  }
}

// Waits until the window has done every command given so far, closing each
// message box on the way with its first answer; the boxes' "caption: text".
async function settle(page, answer = 0) {
  await page.evaluate(() => {
    globalThis.__idle = false;
    globalThis.__velmora.mainWindow.idle().then(() => { globalThis.__idle = true; });
  });
  const boxes = [];
  for (;;) {
    await page.waitForFunction(() => globalThis.__idle || document.querySelector('[data-box]'));
    const box = await page.$('[data-box]');
    if (!box) return boxes;
    boxes.push(await box.evaluate((b) => `${b.querySelector('.velmora-caption').textContent}: ${b.querySelector('.velmora-box-text').textContent}`));
    await page.click(`[data-box] button[data-answer="${answer}"]`);
    await page.waitForFunction((b) => !b.isConnected, {}, box);
  }
}

// Types into the window's fields and sets its switches, as the user does.
async function typeInto(page, texts = {}, clicks = []) {
  await page.evaluate((t) => {
    const { view } = globalThis.__velmora;
    for (const [id, text] of Object.entries(t)) view.setText(Number(id), text);
  }, texts);
  for (const id of clicks) await page.click(`[data-control="${id}"] input`);
}

const storeBytes = (page, name) => page.evaluate(async (n) => {
  const bytes = await globalThis.__velmora.store.read(n);
  return bytes === null ? null : [...bytes];
}, name);

// A fresh window on the starting design: no settings file, the shipped database.
async function freshWindow(browser, url) {
  const opened = await openPage(browser, url);
  await settle(opened.page);
  if ((await storeBytes(opened.page, 'Velmora.ini')) !== null) {
    await opened.page.evaluate(() => globalThis.__velmora.store.remove('Velmora.ini'));
    await opened.page.close();
    return freshWindow(browser, url);
  }
  return opened;
}

// The designs: the inputs typed (control → text), the switches clicked, the
// options set in their window, and velmora-calc's --set for the same.
const designs = [
  { name: 'boost', sets: [] },
  { name: 'buck', texts: { 1007: '24', 1009: '30', 1011: '12' }, clicks: [1127],
    sets: [['chopper', '1'], ['Umin', '24'], ['Umax', '30'], ['U2', '12']] },
  { name: 'commas and a stack', texts: { 1015: '3,5', 1003: '150,5', 1014: '2' },
    sets: [['I2', '3,5'], ['F', '150,5'], ['rings', '2']] },
  { name: 'the desired wire, the switch drop as Uнас.', texts: { 1028: '0.9', 1000: '0.3' }, clicks: [1129, 1012],
    sets: [['use_D', '1'], ['dprov', '0.9'], ['rds', '0'], ['Unas', '0.3']] },
  { name: 'a refused input', texts: { 1007: 'abc' }, sets: [['Umin', 'abc']] },
  { name: 'an output below the input', texts: { 1011: '5' }, sets: [['U2', '5']] },
  { name: 'a field too high', texts: { 1003: '5' }, sets: [['F', '5']] },
  { name: 'a winding that does not fit', texts: { 1015: '60' }, sets: [['I2', '60']] },
  { name: 'every option', options: { ALtol: '8', Ta: '40', acloss: 1, lossfit: 1, tsw: '20' },
    sets: [['ALtol', '8'], ['Ta', '40'], ['acloss', '1'], ['lossfit', '1'], ['tsw', '20']] },
];

// Sets the options in their window (dialog 150) and presses OK.
async function setOptions(page, options) {
  await page.evaluate(() => globalThis.__velmora.view.command(32774));
  await page.waitForSelector('[data-dialog="150"]');
  const rows = { ALtol: 1001, Ta: 1002, acloss: 1003, lossfit: 1004, tsw: 1005 };
  for (const [key, value] of Object.entries(options)) {
    const selector = `[data-dialog="150"] [data-control="${rows[key]}"]`;
    if (typeof value === 'number') {
      if ((await page.$eval(`${selector} input`, (i) => i.checked)) !== (value === 1)) await page.click(`${selector} input`);
    } else {
      await page.$eval(selector, (e, v) => { e.value = v; }, value);
    }
  }
  await page.click('[data-dialog="150"] [data-control="1"]');
  await page.waitForFunction(() => !document.querySelector('[data-dialog="150"]'));
}

bothWays('the window\'s results, tips and boxes are velmora-calc\'s for each design', async ({ browser, url }) => {
  for (const design of designs) {
    const { page, errors } = await freshWindow(browser, url);
    if (design.options) await setOptions(page, design.options);
    await typeInto(page, design.texts, design.clicks);
    await page.click('[data-control="1"]');
    const boxes = await settle(page);
    const expected = calcJson(design.sets);
    const shown = await page.evaluate((ids) => {
      const { view } = globalThis.__velmora;
      return Object.fromEntries(ids.map((id) => [id, [view.text(id), view.control(id).title]]));
    }, Object.keys(expected.texts).filter((k) => /^\d+$/.test(k)).map(Number));
    for (const [id, [text, tip]] of Object.entries(shown)) {
      // The resistance's unit is no result a run blanks: it stays from the start's run.
      if (id === '1017' && expected.status !== 'ok') continue;
      assert.equal(text, expected.texts[id], `${design.name}: control ${id}`);
      const tipKey = `tip${id}`;
      // The result rows' tips keep the last completed run's.
      if (tipKey in expected.texts && id !== '1037' && expected.status === 'ok') assert.equal(tip, expected.texts[tipKey], `${design.name}: the tip of ${id}`);
    }
    const messages = [...expected.notices, ...(expected.stop ? [expected.stop] : [])].map((m) => `${m.caption}: ${m.message}`);
    assert.deepEqual(boxes, messages, `${design.name}: the boxes`);
    const run = await page.evaluate(() => globalThis.__velmora.mainWindow.run());
    assertClose(run.results, expected.results, design.name);
    // A stopped run leaves the switch drop the start's run wrote: the inputs it names are the design's.
    if (expected.status === 'ok') assert.deepEqual(run.inputs, expected.inputs, design.name);
    else for (const [key] of design.sets) assert.equal(run.inputs[key], expected.inputs[key], `${design.name}: ${key}`);
    assert.deepEqual(errors, []);
    await page.close();
  }
});

bothWays('a core is added to and deleted from the database as read back just before', async ({ browser, url }) => {
  const { page } = await freshWindow(browser, url);
  const shipped = [...readFileSync(shippedCores)];
  await page.click('[data-control="1044"] input');  // «Добавление в базу»
  await settle(page);
  // Without a name the addition is refused and says so.
  await typeInto(page, { 1120: '40', 1021: '24', 1022: '15', 1030: '107', 1045: '98' });
  await page.click('[data-control="6"]');
  const refused = await settle(page);
  assert.equal(refused.length, 1);
  assert.match(refused[0], /^Внимание!: {2}Вы забыли перед добавлением ввести название сердечника$/);
  // Another program adds a core meanwhile: both are in the file.
  const other = [...Buffer.from('[Other]\r\nOD = 30\r\nID = 15\r\nH = 8\r\nAe = 40\r\nle = 70\r\n\r\n')];
  await page.evaluate((bytes) => globalThis.__velmora.store.write('BaseRingCores.txt', Uint8Array.from(bytes)), [...shipped, ...other]);
  await typeInto(page, { 1041: 'New' });
  await page.click('[data-control="6"]');
  assert.deepEqual(await settle(page), []);
  const entry = [...Buffer.from('[New]\r\nOD = 40\r\nID = 24\r\nH = 15\r\nAe = 107\r\nle = 98\r\n\r\n')];
  assert.deepEqual(await storeBytes(page, 'BaseRingCores.txt'), [...shipped, ...other, ...entry]);
  const listed = await page.evaluate(() => {
    const { view } = globalThis.__velmora;
    return { text: view.text(1041), items: [...view.control(1041).querySelectorAll('option')].map((o) => o.text) };
  });
  assert.equal(listed.text, 'New');
  assert.ok(listed.items.includes('Other'));
  // The delete asks; «Отмена» keeps the core, OK removes it.
  await page.click('[data-control="7"]');
  assert.deepEqual(await settle(page, 1), ['Внимание!: Вы уверены в удалении этого сердечника из базы?']);
  assert.deepEqual(await storeBytes(page, 'BaseRingCores.txt'), [...shipped, ...other, ...entry]);
  await page.click('[data-control="7"]');
  await settle(page, 0);
  assert.deepEqual(await storeBytes(page, 'BaseRingCores.txt'), [...shipped, ...other]);
  assert.notEqual(await page.evaluate(() => globalThis.__velmora.view.text(1041)), 'New');
});

bothWays('a design is saved and loaded with the desktop\'s name and bytes, and the settings file outlives a reload', async ({ browser, url }) => {
  const { page } = await freshWindow(browser, url);
  await typeInto(page, { 1007: '12,5' });
  await page.click('[data-control="3"]');  // «Сохранить»: the calculation, then the name
  await page.waitForSelector('[data-dialog="132"]');
  const proposed = await page.$eval('[data-dialog="132"] [data-control="1012"]', (e) => e.value);
  assert.equal(proposed, 'T106 -26  100кГц, 12,5В, 19Вх6,8А.sav');
  await page.click('[data-dialog="132"] [data-control="1"]');
  await settle(page);
  const design = await page.evaluate(() => globalThis.__velmora.mainWindow.design());
  const saved = await storeBytes(page, proposed);
  assert.equal(cp1251.decode(Uint8Array.from(saved)),
    `[INI_DATA]\r\n${design.map(([key, value]) => `${key}\t= ${value}\r\n`).join('')}`);
  assert.ok(design.some(([key, value]) => key === 'Umin' && value === '12.5'));

  // Another value, then the saved design loaded back from the list.
  await typeInto(page, { 1007: '13' });
  await page.click('[data-control="1"]');
  await settle(page);
  await page.click('[data-control="4"]');
  await page.waitForSelector('[data-dialog="131"]');
  const items = await page.$$eval('[data-dialog="131"] [data-control="1009"] option', (o) => o.map((x) => x.value));
  assert.deepEqual(items, [proposed]);
  await page.select('[data-dialog="131"] [data-control="1009"]', proposed);
  await page.click('[data-dialog="131"] [data-control="1"]');
  await settle(page);
  assert.equal(await page.evaluate(() => globalThis.__velmora.view.text(1007)), '12.5');

  // The settings file holds the window's design, and a reload starts from it.
  await typeInto(page, { 1011: '24' });
  await page.click('[data-control="1"]');
  await settle(page);
  const settings = cp1251.decode(Uint8Array.from(await storeBytes(page, 'Velmora.ini')));
  assert.match(settings, /\r\nU2\t= 24\r\n/);
  const again = await openPage(browser, url);
  await settle(again.page);
  assert.equal(await again.page.evaluate(() => globalThis.__velmora.view.text(1011)), '24');
  assert.equal(await again.page.evaluate(() => globalThis.__velmora.view.text(1007)), '12.5');
});

bothWays('Help shows the shipped help text when the store has none, and About its window', async ({ browser, url }) => {
  const { page, errors } = await freshWindow(browser, url);
  const shipped = cp1251.decode(readFileSync(join(repository, 'resources/ReadMe.txt')));
  await page.evaluate(() => globalThis.__velmora.view.command(57670));  // «Помощь»
  await page.waitForSelector('[data-dialog="130"]');
  const text = await page.$eval('[data-dialog="130"] [data-control="1006"]', (e) => e.value);
  assert.equal(text, shipped.split('\0')[0].replace(/\r\n/g, '\n'));
  await page.click('[data-dialog="130"] [data-control="1"]');
  await settle(page);
  await page.evaluate(() => globalThis.__velmora.view.command(57664));  // «О программе...»
  await page.waitForSelector('[data-dialog="100"]');
  await page.click('[data-dialog="100"] [data-control="1"]');
  await page.waitForFunction(() => !document.querySelector('[data-dialog="100"]'));
  assert.deepEqual(errors, []);
});
