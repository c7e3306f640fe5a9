// Debian's chromium driven by the pinned puppeteer-core, and the page opened
// in it from disk or from a loopback server this module starts.
//   VELMORA_PAGE  the bundled page (default: build/web/velmora.html)
//   CHROMIUM      the browser (default: chromium or chromium-browser on PATH)
import { test } from 'node:test';
import { createServer } from 'node:http';
import { accessSync, constants, mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { delimiter, dirname, join, resolve } from 'node:path';
import { fileURLToPath, pathToFileURL } from 'node:url';
import puppeteer from 'puppeteer-core';

export const repository = resolve(dirname(fileURLToPath(import.meta.url)), '../../..');
export const pagePath = resolve(process.env.VELMORA_PAGE ?? join(repository, 'build/web/velmora.html'));

function chromium() {
  if (process.env.CHROMIUM) return process.env.CHROMIUM;
  for (const folder of (process.env.PATH ?? '').split(delimiter))
    for (const name of ['chromium', 'chromium-browser']) {
      const candidate = join(folder, name);
      try {
        accessSync(candidate, constants.X_OK);
        return candidate;
      } catch {
        // not in this folder
      }
    }
  throw new Error('no chromium on PATH; set CHROMIUM');
}

// A browser with a profile of its own, removed when it closes.
export async function launchBrowser() {
  const profile = mkdtempSync(join(tmpdir(), 'velmora-chromium-'));
  const args = ['--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
    '--disable-component-update', '--disable-sync'];
  if (process.getuid?.() === 0) args.push('--no-sandbox');  // chromium's sandbox refuses root
  const browser = await puppeteer.launch({ executablePath: chromium(), headless: true, userDataDir: profile, args });
  const close = browser.close.bind(browser);
  browser.close = async () => {
    await close();
    rmSync(profile, { recursive: true, force: true });
  };
  return browser;
}

// The page served as it lies on disk, from 127.0.0.1.
export async function startServer() {
  const server = createServer((request, response) => {
    if (new URL(request.url, 'http://x').pathname !== '/velmora.html') {
      response.writeHead(404).end();
      return;
    }
    response.writeHead(200, { 'Content-Type': 'text/html; charset=utf-8', 'Cache-Control': 'no-store' });
    response.end(readFileSync(pagePath));
  });
  await new Promise((done) => server.listen(0, '127.0.0.1', done));
  return {
    url: `http://127.0.0.1:${server.address().port}/velmora.html`,
    close: () => new Promise((done) => server.close(done)),
  };
}

export const modes = ['file', 'served'];

// Opens the page in a tab of the browser and waits until the main window is
// shown; the page's errors fail the test that reads `errors`.
export async function openPage(browser, url) {
  const page = await browser.newPage();
  const errors = [];
  page.on('pageerror', (e) => errors.push(e.message));
  page.on('console', (m) => {
    if (m.type() === 'error') errors.push(m.text());
  });
  await page.setViewport({ width: 1400, height: 800 });
  await page.goto(url);
  const state = () => {
    const { dataset } = document.documentElement;
    if ('ready' in dataset) return 'ready';
    if ('failed' in dataset) return `the page failed to start: ${dataset.failed}`;
    const box = document.querySelector('[data-box]');
    return box ? `the page starts with a box: ${box.textContent}` : null;
  };
  const started = await (await page.waitForFunction(state)).jsonValue();
  if (started !== 'ready') throw new Error(started);
  return { page, errors };
}

// Runs `body({browser, url, mode})` once with the page from file:// and once
// served, each in a fresh browser (so with an empty store).
export function bothWays(name, body) {
  for (const mode of modes)
    test(`${name} (${mode})`, async () => {
      const browser = await launchBrowser();
      const server = mode === 'served' ? await startServer() : null;
      try {
        await body({ browser, url: server ? server.url : pathToFileURL(pagePath).href, mode });
      } finally {
        await browser.close();
        await server?.close();
      }
    });
}
