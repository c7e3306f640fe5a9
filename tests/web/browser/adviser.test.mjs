// The adviser, the plots and the report in the page against velmora-calc,
// which runs the same code natively: the adviser's default first row is the
// sweep's first, its CSV the sweep's CSV, the figures the --plot document and
// the report the --report page; Apply and Ctrl+Z through the main window.
// Screenshots of the three windows go to build/web/screenshots.
//   VELMORA_CALC  velmora-calc (default: build/test/cli/velmora-calc)
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { mkdirSync, mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { bothWays, openPage, repository } from './harness.mjs';
import { ulps } from '../Ulps.mjs';

const calc = process.env.VELMORA_CALC ?? join(repository, 'build/test/cli/velmora-calc');
const database = join(repository, 'resources/BaseRingCores.txt');
const screenshots = join(repository, 'build/web/screenshots');

// velmora-calc's standard output (and the files it wrote) for `args` on the
// shipped database, in a folder of its own.
function velmoraCalc(args, files = []) {
  const folder = mkdtempSync(join(tmpdir(), 'velmora-calc-'));
  try {
    let out;
    try {
      out = execFileSync(calc, ['--db', database, ...args], { cwd: folder, env: { ...process.env, ASAN_OPTIONS: 'detect_leaks=0' } });
    } catch (e) {
      out = e.stdout;  // 1: the run stopped, which is an answer too
    }
    return { out, files: files.map((f) => readFileSync(join(folder, f))) };
  } finally {
    rmSync(folder, { recursive: true, force: true });
  }
}

// The windows opened on a context of the test's own: the starting design
// (a design file's keys default to the window's starting values), and
// what "Применить" and the filters hand to the main window kept.
async function openWindow(page, name) {
  await page.evaluate((which) => {
    globalThis.__test = { applied: [], sections: [], downloads: [] };
    const click = HTMLAnchorElement.prototype.click;
    HTMLAnchorElement.prototype.click = function () {
      if (!this.download) return click.call(this);
      globalThis.__test.downloads.push(fetch(this.href).then((r) => r.arrayBuffer())
        .then((b) => ({ name: this.download, bytes: [...new Uint8Array(b)] })));
    };
    const ctx = {
      design: () => [['core', 'T106']],
      applyAdvice: async (choice) => globalThis.__test.applied.push(choice),
      setAdviserFilters: async (section) => globalThis.__test.sections.push(section),
      refresh: () => {},
    };
    globalThis.__test.closed = globalThis.__velmoraWindows[which](ctx);
  }, name);
}


// The same CSV as velmora-calc's: every line and every text the same, and
// each number within 4 ulp, as glibc's and the browser's libm may differ in
// their last bits.
function assertSameCsv(page, native) {
  const a = page.split('\n'), b = native.split('\n');
  assert.equal(a.length, b.length, 'lines');
  for (let i = 0; i < a.length; ++i) {
    if (a[i] === b[i]) continue;
    const x = a[i].split(','), y = b[i].split(',');
    assert.equal(x.length, y.length, `line ${i + 1}`);
    x.forEach((field, k) => {
      if (field === y[k]) return;
      const number = /^-?\d+(\.\d+)?(e[-+]?\d+)?$/;
      assert.ok(number.test(field) && number.test(y[k]), `line ${i + 1}: ${field} and ${y[k]}`);
      assert.ok(ulps(Number(field), Number(y[k])) <= 4, `line ${i + 1}: ${field} and ${y[k]}`);
    });
  }
}

async function downloads(page) {
  return page.evaluate(() => Promise.all(globalThis.__test.downloads));
}

async function screenshot(page, selector, file) {
  mkdirSync(screenshots, { recursive: true });
  const element = await page.$(selector);
  await element.screenshot({ path: join(screenshots, file) });
}

bothWays("the adviser's first row and its CSV are velmora-calc's sweep; Apply hands it over", async ({ browser, url, mode }) => {
  const { page, errors } = await openPage(browser, url);
  await openWindow(page, 'openAdviser');
  await page.waitForFunction(() => 'adviserSearched' in document.documentElement.dataset, { timeout: 120_000 });
  const sweep = JSON.parse(velmoraCalc(['--sweep', '--json', '--top', '1']).out)['rows'][0];
  const first = await page.$$eval('[data-dialog="141"] [data-control="1250"] tbody tr:first-child td', (cells) =>
    cells.map((c) => c.textContent));
  const headings = await page.$$eval('[data-dialog="141"] [data-control="1250"] th', (th) => th.map((h) => h.dataset.column));
  const cell = (key) => first[headings.indexOf(key)];
  assert.equal(cell('core'), sweep.core);
  assert.equal(Number(cell('rings')), sweep.rings);
  assert.equal(Number(cell('N')), sweep.N);
  assert.ok(sweep.material.startsWith(cell('material')), `${sweep.material} is named by ${cell('material')}`);
  assert.equal(await page.$eval('[data-dialog="141"] tr.adviser-selected', (r) => r.rowIndex), 1, 'the first row is selected');
  assert.ok(await page.$('[data-dialog="141"] circle[data-marked]'), 'and ringed on the scatter');
  if (mode === 'file') await screenshot(page, '[data-dialog="141"]', 'adviser.png');

  // The table's CSV: the sweep's, every row, in the table's order.
  await page.click('[data-dialog="141"] [data-control="1225"]');
  await page.waitForFunction(() => globalThis.__test.downloads.length === 1);
  const [csv] = await downloads(page);
  assert.equal(csv.name, 'Подбор сердечника.csv');
  assertSameCsv(Buffer.from(csv.bytes).toString('utf8'), velmoraCalc(['--sweep', '--csv', '--top', '0']).out.toString('utf8'));

  // Sorted by a column, the first row follows; Apply hands the selected row over.
  await page.click('[data-dialog="141"] th[data-column="volume"]');
  await page.waitForFunction(() => document.querySelector('[data-dialog="141"] th[data-sorted="up"]')?.dataset.column === 'volume');
  await page.click('[data-dialog="141"] th[data-column="Ptot"]');
  await page.waitForFunction(() => document.querySelector('[data-dialog="141"] th[data-sorted]')?.dataset.column === 'Ptot');
  await page.waitForFunction(() => !document.querySelector('[data-dialog="141"] [data-control="1"]').disabled);
  await page.click('[data-dialog="141"] [data-control="1"]');
  await page.evaluate(() => globalThis.__test.closed);
  const applied = await page.evaluate(() => globalThis.__test.applied);
  assert.deepEqual(applied, [{ core: sweep.core, material: sweep.material, rings: sweep.rings, F: null, ripple: null }]);
  const [section] = await page.evaluate(() => globalThis.__test.sections);
  assert.equal(section, '', 'the filters as they were: the settings keep no section at the defaults');
  assert.deepEqual(errors, []);
});

bothWays('a filter the search cannot take is refused with the window\'s message; a column can be hidden', async ({ browser, url }) => {
  const { page, errors } = await openPage(browser, url);
  await openWindow(page, 'openAdviser');
  await page.waitForFunction(() => 'adviserSearched' in document.documentElement.dataset, { timeout: 120_000 });
  await page.$eval('[data-dialog="141"] [data-control="1202"] ', (e) => { e.value = '11'; });
  await page.click('[data-dialog="141"] [data-control="1220"]');
  await page.waitForSelector('[data-box]');
  assert.equal(await page.$eval('[data-box] .velmora-box-text', (e) => e.textContent), 'Число колец в пакете должно быть от 1 до 10.');
  await page.keyboard.press('Enter');
  await page.click('[data-dialog="141"] th[data-column="Pcore"]', { button: 'right' });
  await page.click('.adviser-columns input[data-column="Pcore"]');
  assert.equal(await page.$('[data-dialog="141"] th[data-column="Pcore"]'), null);
  await page.click('[data-dialog="141"] [data-control="2"]');
  await page.evaluate(() => globalThis.__test.closed);
  const [section] = await page.evaluate(() => globalThis.__test.sections);
  assert.match(section, /hidden_columns\s*=\s*Pcore/);
  assert.match(section, /11/);
  assert.deepEqual(errors, []);
});

bothWays('the plots are the --plot document and the report the --report page, each saved as it is', async ({ browser, url, mode }) => {
  const { page, errors } = await openPage(browser, url);
  const expected = velmoraCalc(['--plot', 'plot.svg', '--report', 'report.html'], ['plot.svg', 'report.html']);
  await openWindow(page, 'openPlots');
  await page.waitForSelector('[data-dialog="140"] svg[data-plot="figure"]');
  if (mode === 'file') await screenshot(page, '[data-dialog="140"]', 'plots.png');
  await page.click('[data-dialog="140"] [data-control="1002"]');
  await page.waitForFunction(() => globalThis.__test.downloads.length === 1);
  const [svg] = await downloads(page);
  assert.match(svg.name, /\.svg$/);
  assert.deepEqual(Buffer.from(svg.bytes), expected.files[0]);
  await page.click('[data-dialog="140"] [role="tab"]:nth-child(2)');
  assert.ok(await page.$('[data-dialog="140"] svg[data-plot="drawing"]'), 'the winding on a tab of its own');
  await page.click('[data-dialog="140"] [data-control="2"]');
  await page.evaluate(() => globalThis.__test.closed);

  await openWindow(page, 'openReport');
  await page.waitForSelector('[data-report] iframe');
  const html = await page.$eval('[data-report] iframe', (f) => f.srcdoc);
  assert.equal(html, expected.files[1].toString('utf8'));
  await page.waitForFunction(() => document.querySelector('[data-report] iframe').contentDocument?.readyState === 'complete');
  if (mode === 'file') await screenshot(page, '[data-report]', 'report.png');
  await page.click('[data-report] [data-report-command="save"]');
  await page.waitForFunction(() => globalThis.__test.downloads.length === 1);
  const [saved] = await downloads(page);
  assert.match(saved.name, /\.html$/);
  assert.deepEqual(Buffer.from(saved.bytes), expected.files[1]);
  await page.click('[data-report] [data-report-command="close"]');
  await page.evaluate(() => globalThis.__test.closed);
  assert.deepEqual(errors, []);
});

// The main window's selected core, its stack and its material.
function mainChoice(page) {
  return page.evaluate(() => {
    const { view } = globalThis.__velmora;
    return { core: view.text(1041), rings: view.text(1014), material: view.text(1153) };
  });
}

bothWays('from the main window: Ctrl+F, Apply takes the first row, Ctrl+Z gives the design back; Ctrl+G and Ctrl+P open the plots and the report', async ({ browser, url }) => {
  const { page, errors } = await openPage(browser, url);
  const before = await mainChoice(page);
  await page.keyboard.down('Control');
  await page.keyboard.press('KeyF');
  await page.keyboard.up('Control');
  await page.waitForSelector('[data-dialog="141"] tr.adviser-selected', { timeout: 120_000 });
  const sweep = JSON.parse(velmoraCalc(['--sweep', '--json', '--top', '1']).out)['rows'][0];
  await page.waitForFunction(() => !document.querySelector('[data-dialog="141"] [data-control="1"]').disabled);
  await page.keyboard.press('Enter');  // the table has the focus: Enter applies
  await page.waitForFunction(() => !document.querySelector('[data-dialog="141"]'));
  await page.waitForFunction((core) => globalThis.__velmora.view.text(1041) === core, {}, sweep.core);
  assert.deepEqual(await mainChoice(page), { core: sweep.core, rings: String(sweep.rings), material: sweep.material });

  await page.keyboard.down('Control');
  await page.keyboard.press('KeyZ');
  await page.keyboard.up('Control');
  await page.waitForFunction((core) => globalThis.__velmora.view.text(1041) === core, {}, before.core);
  assert.deepEqual(await mainChoice(page), before);

  await page.keyboard.down('Control');
  await page.keyboard.press('KeyG');
  await page.keyboard.up('Control');
  await page.waitForSelector('[data-dialog="140"] svg[data-plot="figure"]');
  await page.keyboard.press('Escape');
  await page.waitForFunction(() => !document.querySelector('[data-dialog="140"]'));
  await page.keyboard.down('Control');
  await page.keyboard.press('KeyP');
  await page.keyboard.up('Control');
  await page.waitForSelector('[data-report] iframe');
  await page.keyboard.press('Escape');
  await page.waitForFunction(() => !document.querySelector('[data-report]'));
  assert.deepEqual(errors, []);
});
