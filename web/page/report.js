// "Отчет": the main window's design as the module's HTML report (the same
// page as velmora-calc --report x.html), shown in a frame over the page to
// print (the browser's print makes its PDF) and to save as HTML.
import { openModalFrame } from './dialog.js';
import { command } from './module.js';
import { messageBox } from './boxes.js';
import { adviserDownload } from './adviser.js';
import { Layout } from './layout.js';

// The words of the buttons that save and close, as the plots window has them.
function reportButtonWord(id) {
  return Layout['140'].controls.find((c) => c.id === id).text;
}

export async function openReport(ctx) {
  const reply = await command('report', { design: ctx.design() }, ['BaseRingCores.txt']);
  if (!reply) return;
  if (!reply.ok) return messageBox('', reply.error);
  const frame = openModalFrame(reply.caption, { 'data-report': '' });
  frame.client.style.cssText = 'display: flex; flex-direction: column; gap: 6px; padding: 6px;';
  const page = document.createElement('iframe');
  page.srcdoc = reply.html;
  page.style.cssText = 'width: min(900px, 90vw); height: min(1000px, 78vh); border: 1px solid #a0a0a0; background: #fff;';
  const row = document.createElement('div');
  row.style.cssText = 'display: flex; justify-content: flex-end; gap: 6px;';
  const button = (text, name, run) => {
    const b = document.createElement('button');
    b.type = 'button';
    b.textContent = text;
    b.dataset.reportCommand = name;
    b.addEventListener('click', run);
    row.append(b);
    return b;
  };
  let close;
  const closed = new Promise((resolve) => {
    close = () => {
      frame.close();
      resolve();
    };
  });
  const print = button(reply.print, 'print', () => page.contentWindow.print());
  button(reportButtonWord(1002), 'save', () =>
    adviserDownload(reply.file, new TextEncoder().encode(reply.html), 'text/html'));
  button(reportButtonWord(2), 'close', close);
  const onKey = (e) => {
    if (e.key === 'Escape') {
      e.preventDefault();
      close();
    }
  };
  frame.root.addEventListener('keydown', onKey);
  // A click in the report gives it the focus: Esc closes from there too.
  page.addEventListener('load', () => {
    page.contentDocument?.addEventListener('keydown', onKey);
    print.focus();
  });
  frame.client.append(page, row);
  print.focus();
  await closed;
}

// For the browser tests: the window opened on a context of their own.
globalThis.__velmoraWindows = { ...globalThis.__velmoraWindows, openReport };
