// The adviser's search in the page: the module's adviserSearch on the
// shipped database (one thread, its reply parsed), timed over runs in one
// tab opened from disk. Native: bench_adviser_page (BM_AdviserSearchCommand).
//   node adviser-bench.mjs [runs]
import { pathToFileURL } from 'node:url';
import { launchBrowser, openPage, pagePath } from './harness.mjs';

const runs = Number(process.argv[2] ?? 15);
const browser = await launchBrowser();
try {
  const { page } = await openPage(browser, pathToFileURL(pagePath).href);
  const times = await page.evaluate(async (count) => {
    const { callModule, store } = globalThis.__velmora;
    const bytes = await store.read('BaseRingCores.txt');
    let text = '';
    for (let i = 0; i < bytes.length; i += 0x8000) text += String.fromCharCode(...bytes.subarray(i, i + 0x8000));
    const design = [['core', 'T106']];
    callModule('adviserSearch', { design, files: { 'BaseRingCores.txt': btoa(text) } });
    const out = [];
    for (let i = 0; i < count; ++i) {
      const start = performance.now();
      const reply = callModule('adviserSearch', { design });
      out.push(performance.now() - start);
      if (!reply.ok) throw new Error(reply.error ?? 'the search failed');
    }
    return out;
  }, runs);
  const sorted = [...times].sort((a, b) => a - b);
  console.log(`adviserSearch in the page over ${runs} runs: median ${sorted[Math.floor(runs / 2)].toFixed(1)} ms, ` +
    `fastest ${sorted[0].toFixed(1)} ms, slowest ${sorted.at(-1).toFixed(1)} ms`);
} finally {
  await browser.close();
}
