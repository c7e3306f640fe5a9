// Message boxes as modal dialogs of the page, with the captions and texts
// the module gives: the first answer is the default (Enter), Esc gives the
// last one.
import { openModalFrame } from './dialog.js';
import { PageWords } from './layout.js';

export function messageBox(caption, text, answers = [PageWords.ok]) {
  const frame = openModalFrame(caption, { 'data-box': '' });
  frame.client.classList.add('velmora-box');
  const message = document.createElement('div');
  message.className = 'velmora-box-text';
  message.textContent = text;
  const row = document.createElement('div');
  row.className = 'velmora-box-buttons';
  frame.client.append(message, row);
  return new Promise((resolve) => {
    const answer = (index) => {
      frame.close();
      resolve(index);
    };
    const buttons = answers.map((label, index) => {
      const button = document.createElement('button');
      button.type = 'button';
      button.textContent = label;
      button.dataset.answer = String(index);
      button.addEventListener('click', () => answer(index));
      row.append(button);
      return button;
    });
    frame.root.addEventListener('keydown', (e) => {
      if (e.key === 'Escape') {
        e.preventDefault();
        answer(answers.length - 1);
      } else if (e.key === 'Tab') {
        e.preventDefault();  // round the box's buttons
        const at = buttons.indexOf(document.activeElement);
        buttons[(at + (e.shiftKey ? buttons.length - 1 : 1)) % buttons.length].focus();
      }
    });
    buttons[0].focus();
  });
}
