// The page's shell: the main window laid out from its template, the keys it
// takes from it, and the message boxes.
import assert from 'node:assert/strict';
import { bothWays, openPage } from './harness.mjs';

// The main window's template as the page carries it, and each numbered
// control's box relative to the window's client area, in pixels.
function layout(page) {
  return page.evaluate(() => {
    const t = JSON.parse(document.getElementById('velmora-layout').textContent).templates['102'];
    const main = document.querySelector('[data-page-main]');
    const client = main.querySelector('.velmora-client').getBoundingClientRect();
    const boxes = {};
    for (const element of main.querySelectorAll('[data-control]')) {
      const r = element.getBoundingClientRect();
      boxes[element.dataset.control] = [r.left - client.left, r.top - client.top, r.width, r.height];
    }
    return { t, client: [client.width, client.height], boxes };
  });
}

bothWays('the main window carries every numbered control of its template where the template puts it', async ({ browser, url }) => {
  const { page, errors } = await openPage(browser, url);
  const { t, client, boxes } = await layout(page);
  const numbered = t.controls.filter((c) => c.id !== -1);
  assert.deepEqual(Object.keys(boxes).map(Number).sort((a, b) => a - b), numbered.map((c) => c.id).sort((a, b) => a - b));
  // The client area gives the units: 640 × 310 dialog units.
  const average = (client[0] * 4) / t.width;
  const height = Math.round((client[1] * 8) / t.height);
  const x = (d) => Math.round((d * average) / 4), y = (d) => Math.round((d * height) / 8);
  assert.ok(Number.isInteger(average) || Number.isInteger(average * 2), `average width ${average}`);
  assert.equal(client[1], y(t.height));
  // An edit pair that touches, a result value, a custom-less combo, the default button.
  for (const id of [1007, 1009, 1032, 1041, 1014, 1]) {
    const c = t.controls.find((k) => k.id === id);
    assert.deepEqual(boxes[id], [x(c.x), y(c.y), x(c.x + c.width) - x(c.x), y(c.y + c.height) - y(c.y)], `control ${id}`);
  }
  assert.equal(boxes[1007][0] + boxes[1007][2], boxes[1009][0] - (x(181) - x(180)), 'edges, not sizes, are converted');
  assert.deepEqual(errors, []);
});

bothWays('Tab follows the template, Enter presses the default button, Alt and the mnemonic a radio button', async ({ browser, url }) => {
  const { page } = await openPage(browser, url);
  const focused = () => page.evaluate(() => document.activeElement.closest('[data-control]')?.dataset.control);
  const t = await page.evaluate(() => JSON.parse(document.getElementById('velmora-layout').textContent).templates['102']);
  // The order without the controls the window has disabled (the other
  // mode's field, the core's sizes outside add mode).
  const order = await page.evaluate((tab) => tab.filter((id) =>
    !document.querySelector(`[data-control="${id}"]`).classList.contains('velmora-disabled')), t.tab);
  assert.ok(order.length > 10 && order.includes(1007) && order.includes(1));
  await page.evaluate(() => globalThis.__velmora.view.focusFirst());
  const visited = [];
  for (let i = 0; i < order.length; ++i) {
    visited.push(Number(await focused()));
    await page.keyboard.press('Tab');
  }
  assert.deepEqual(visited, order);
  assert.equal(await focused(), String(order[0]), 'round to the first');
  await page.keyboard.down('Shift');
  await page.keyboard.press('Tab');
  await page.keyboard.up('Shift');
  assert.equal(await focused(), String(order.at(-1)));

  // Enter in an edit field runs command 1, the default button's.
  await page.evaluate(() => {
    globalThis.commands = [];
    const { view } = globalThis.__velmora;
    for (const id of [1, 1127, 32771]) view.onCommand(id, (n) => globalThis.commands.push(n));
  });
  await page.focus('[data-control="1011"]');
  await page.keyboard.press('Enter');
  // Alt+ч (a Russian keyboard's key): «Понижающий (&чоппер)»; the pair is one group.
  await page.evaluate(() => {
    document.querySelector('[data-control="1126"] input').click();
    document.activeElement.dispatchEvent(new KeyboardEvent('keydown', { key: 'ч', code: 'KeyX', altKey: true, bubbles: true, cancelable: true }));
  });
  // Ctrl+F: the menu's «Подбор сердечника...».
  await page.keyboard.down('Control');
  await page.keyboard.press('KeyF');
  await page.keyboard.up('Control');
  const state = await page.evaluate(() => ({
    commands: globalThis.commands,
    stepUp: document.querySelector('[data-control="1126"] input').checked,
    stepDown: document.querySelector('[data-control="1127"] input').checked,
  }));
  assert.deepEqual(state.commands, [1, 1127, 32771]);
  assert.deepEqual([state.stepUp, state.stepDown], [false, true]);
});

bothWays('a message box shows its caption and text over the window and answers Enter, Esc and clicks', async ({ browser, url }) => {
  const { page, errors } = await openPage(browser, url);
  const open = (answers) => page.evaluate((a) => {
    globalThis.answer = globalThis.__velmora.messageBox('Внимание!', 'Первая строка\nвторая', a);
  }, answers);
  const answer = () => page.evaluate(() => globalThis.answer);

  await open(['Да', 'Нет']);
  const box = await page.$eval('[data-box]', (b) => ({
    caption: b.querySelector('.velmora-caption').textContent,
    text: b.querySelector('.velmora-box-text').textContent,
    buttons: [...b.querySelectorAll('button')].map((x) => x.textContent),
    mainInert: document.querySelector('[data-page-main]').inert,
  }));
  assert.deepEqual(box, { caption: 'Внимание!', text: 'Первая строка\nвторая', buttons: ['Да', 'Нет'], mainInert: true });
  await page.keyboard.press('Escape');
  assert.equal(await answer(), 1, 'Esc: the last answer');
  assert.equal(await page.$('[data-box]'), null);
  assert.equal(await page.evaluate(() => document.querySelector('[data-page-main]').inert), false);

  await open(['Да', 'Нет']);
  await page.keyboard.press('Enter');
  assert.equal(await answer(), 0, 'Enter: the first');
  await open(undefined);
  await page.click('[data-box] button');
  assert.equal(await answer(), 0);
  assert.deepEqual(errors, []);
});

bothWays('after the module traps the user is told the command failed, and the window starts again on a new module', async ({ browser, url }) => {
  const { page } = await openPage(browser, url);
  // An access outside the module's memory, as a trap of the module itself ends.
  const result = page.evaluate(() => {
    const set = Uint8Array.prototype.set;
    Uint8Array.prototype.set = function () {
      Uint8Array.prototype.set = set;
      throw new WebAssembly.RuntimeError('memory access out of bounds');
    };
    return globalThis.__velmora.command('about');
  });
  await page.waitForSelector('[data-box]');
  const text = await page.$eval('[data-box] .velmora-box-text', (e) => e.textContent);
  assert.match(text, /^Последняя команда не выполнена/);
  await page.click('[data-box] button');
  assert.equal(await result, null);
  const reply = await page.evaluate(() => globalThis.__velmora.callModule('about', {}));
  assert.equal(typeof reply.ok, 'boolean');
  assert.notEqual(reply.trap, true);
  // The window started again on the new module: a calculation runs there.
  await page.waitForFunction(() => document.querySelector('[data-control="1032"]').textContent !== '');
  await page.evaluate(() => { document.querySelector('[data-control="1032"]').textContent = ''; });
  await page.click('[data-control="1"]');
  await page.waitForFunction(() => document.querySelector('[data-control="1032"]').textContent !== '');
});

bothWays('the menu opens by its mnemonic, takes its items\' letters and arrows, and a disabled command is not run', async ({ browser, url }) => {
  const { page } = await openPage(browser, url);
  await page.evaluate(() => {
    globalThis.commands = [];
    const { view } = globalThis.__velmora;
    for (const id of [32771, 32772, 32774, 32775]) view.onCommand(id, (n) => globalThis.commands.push(n));
    view.transferIn({ menu: { 32775: false } });
  });
  // Cyrillic letters as a Russian keyboard sends them.
  const letter = (key, altKey = false) => page.evaluate((k, alt) => {
    document.activeElement.dispatchEvent(new KeyboardEvent('keydown', { key: k, altKey: alt, bubbles: true, cancelable: true }));
  }, key, altKey);
  const focusedText = () => page.evaluate(() => document.activeElement.textContent);

  await letter('р', true);  // «&Расчет»
  assert.equal(await page.$eval('.velmora-dropdown', (m) => m.hidden), false);
  assert.match(await focusedText(), /^Подбор сердечника\.\.\.Ctrl\+F$/);
  await page.keyboard.press('ArrowDown');  // over the disabled «Отменить подбор» to «Графики...»
  assert.match(await focusedText(), /^Графики/);
  await page.keyboard.press('Escape');
  assert.equal(await page.$eval('.velmora-dropdown', (m) => m.hidden), true);
  await page.keyboard.press('ArrowDown');  // the bar's item opens again
  await letter('с');  // «Параметры ра&счета...»
  assert.equal(await page.$eval('.velmora-dropdown', (m) => m.hidden), true);
  // The window's own command opens its dialog; Esc closes it.
  await page.waitForSelector('.velmora-modal');
  await page.keyboard.press('Escape');
  await page.waitForFunction(() => !document.querySelector('.velmora-modal'));
  await page.evaluate(() => globalThis.__velmora.view.transferIn({ menu: { 32775: false } }));

  await page.keyboard.down('Control');
  await page.keyboard.press('KeyZ');
  await page.keyboard.press('KeyG');
  await page.keyboard.up('Control');
  assert.deepEqual(await page.evaluate(() => globalThis.commands), [32774, 32772]);
});

bothWays('a command reaches the module with the store\'s files and brings its reply back', async ({ browser, url }) => {
  const { page, errors } = await openPage(browser, url);
  const reply = await page.evaluate(() => globalThis.__velmora.command('run', { sets: [], core: null, rings: null },
    ['BaseRingCores.txt']));
  assert.equal(reply.ok, true, reply.error);
  assert.equal(typeof reply.json, 'object');
  // A core the store's database does not hold is the module's refusal, not a trap.
  const refused = await page.evaluate(() => globalThis.__velmora.command('run', { sets: [], core: 'no such core', rings: null },
    ['BaseRingCores.txt']));
  assert.equal(refused.ok, false);
  assert.equal(typeof refused.error, 'string');
  // A request larger than the module takes is refused as well, and the
  // module goes on: nothing of it was copied into the module's memory.
  const oversized = await page.evaluate(() => {
    const reply = globalThis.__velmora.callModule('run', { pad: 'x'.repeat(65 * 1024 * 1024) });
    return { reply, after: globalThis.__velmora.callModule('run', { sets: [], core: null, rings: null }) };
  });
  assert.equal(oversized.reply.ok, false);
  assert.notEqual(oversized.reply.trap, true);
  assert.match(oversized.reply.error, /more than/);
  assert.notEqual(oversized.after.trap, true);
  assert.deepEqual(errors, []);
});
