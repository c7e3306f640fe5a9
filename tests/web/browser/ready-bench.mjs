// How soon the page is ready opened from disk: navigation start to the
// page's 'velmora-ready' mark (the main window shown with the module's
// state), over fresh tabs of one browser; the first tab also pays for the
// browser's own start-up of its renderer.
//   node ready-bench.mjs [tabs]
import { statSync } from 'node:fs';
import { pathToFileURL } from 'node:url';
import { launchBrowser, openPage, pagePath } from './harness.mjs';

const tabs = Number(process.argv[2] ?? 20);
const browser = await launchBrowser();
const times = [];
try {
  for (let i = 0; i < tabs; ++i) {
    const { page } = await openPage(browser, pathToFileURL(pagePath).href);
    times.push(await page.evaluate(() => performance.getEntriesByName('velmora-ready')[0].startTime));
    await page.close();
  }
} finally {
  await browser.close();
}
const sorted = [...times].sort((a, b) => a - b);
const median = sorted[Math.floor(sorted.length / 2)];
console.log(`page: ${pagePath}, ${(statSync(pagePath).size / 1024).toFixed(0)} KiB`);
console.log(`ready from disk over ${tabs} tabs: first ${times[0].toFixed(1)} ms, median ${median.toFixed(1)} ms, ` +
  `slowest ${sorted.at(-1).toFixed(1)} ms`);
