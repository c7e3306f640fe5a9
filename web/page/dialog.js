// A window of the page built from one of the window's dialog templates:
// every control placed in dialog units as the desktop places it, carrying
// its number in data-control, reached by that number; the menu bar with its
// shortcuts and mnemonics, the template's tab order and radio pairs, Enter
// for the default button and Esc for a modal dialog's cancel.
import { Layout } from './layout.js';

const kOk = 1, kCancel = 2;

// The desktop's dialog units: a quarter of the average character width (the
// alphabet's width over 52, rounded to whole pixels as dialogs always have)
// and an eighth of the character height, of the dialog font. "MS Shell Dlg"
// 8 is drawn as Liberation Sans (or its metric twin Arial) at 13 pixels.
function dialogFont(family, points) {
  if (family === 'MS Shell Dlg')
    return { css: `${Math.trunc((points * 13) / 8)}px "Liberation Sans", Arimo, Arial, sans-serif` };
  return { css: `${points}pt "${family}", sans-serif` };
}

const unitsByFont = new Map();

export function dialogUnits(fontCss) {
  if (!unitsByFont.has(fontCss)) {
    const context = document.createElement('canvas').getContext('2d');
    context.font = fontCss;
    const metrics = context.measureText('ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz');
    const alphabet = Math.round(metrics.width);
    const average = Math.trunc((Math.trunc(alphabet / 26) + 1) / 2);
    const height = Math.round(metrics.fontBoundingBoxAscent) + Math.round(metrics.fontBoundingBoxDescent);
    unitsByFont.set(fontCss, {
      average,
      height,
      x: (dlu) => Math.round((dlu * average) / 4),
      y: (dlu) => Math.round((dlu * height) / 8),
    });
  }
  return unitsByFont.get(fontCss);
}

// "&x" marks the mnemonic x, "&&" is an "&": the text with the letter
// underlined, and the letter.
function mnemonicText(text) {
  const fragment = document.createDocumentFragment();
  let letter = '', plain = '';
  for (let i = 0; i < text.length; ++i) {
    if (text[i] === '&' && i + 1 < text.length) {
      ++i;
      if (text[i] !== '&' && letter === '') {
        fragment.append(plain);
        plain = '';
        const u = document.createElement('u');
        u.textContent = text[i];
        fragment.append(u);
        letter = text[i].toLowerCase();
        continue;
      }
    }
    plain += text[i];
  }
  fragment.append(plain);
  return { fragment, letter };
}

// The modal windows open, the last on top; everything under the top one is
// inert.
const modalStack = [];

function updateInert() {
  const roots = [document.querySelector('[data-page-main]'), ...modalStack.map((m) => m.root)];
  roots.forEach((root, i) => {
    if (root) root.inert = i < roots.length - 1;
  });
}

// A modal frame over the page: a window with a title bar, centred; returns
// {root, client, close}. Used by DialogView and by the message boxes.
export function openModalFrame(caption, attributes = {}) {
  const overlay = document.createElement('div');
  overlay.className = 'velmora-overlay';
  const root = document.createElement('div');
  root.className = 'velmora-window velmora-modal';
  root.setAttribute('role', 'dialog');
  root.setAttribute('aria-modal', 'true');
  for (const [name, value] of Object.entries(attributes)) root.setAttribute(name, value);
  const title = document.createElement('div');
  title.className = 'velmora-title';
  const captionText = document.createElement('span');
  captionText.className = 'velmora-caption';
  captionText.textContent = caption;
  title.append(captionText);
  root.setAttribute('aria-label', caption);
  const client = document.createElement('div');
  client.className = 'velmora-client';
  root.append(title, client);
  overlay.append(root);
  document.body.append(overlay);
  const entry = { root, overlay };
  modalStack.push(entry);
  updateInert();
  const previousFocus = document.activeElement;
  return {
    root,
    client,
    title,
    caption: captionText,
    close() {
      const at = modalStack.indexOf(entry);
      if (at >= 0) modalStack.splice(at, 1);
      overlay.remove();
      updateInert();
      if (previousFocus && previousFocus.isConnected) previousFocus.focus();
    },
  };
}

// A menu bar's or a drop-down menu's item, out of the tab order (the menu
// is reached by Alt, F10 and the arrows); its text in a span of its own.
function menuButton(className, text) {
  const button = document.createElement('button');
  button.type = 'button';
  button.className = className;
  button.tabIndex = -1;
  button.setAttribute('role', 'menuitem');
  const label = document.createElement('span');
  const { fragment, letter } = mnemonicText(text);
  label.append(fragment);
  button.append(label);
  return { button, letter };
}

export class DialogView {
  constructor(templateId) {
    const t = Layout[String(templateId)];
    if (!t) throw new Error(`no dialog template ${templateId}`);
    this.template = t;
    this.font = dialogFont(t.font.family, t.font.points);
    this.units = dialogUnits(this.font.css);
    this.elements = new Map();  // control number -> the element that carries data-control
    this.inputs = new Map();  // control number -> the element that takes focus and input
    this.commandHandlers = new Map();
    this.changeHandlers = new Map();
    this.menuCommands = new Map();  // command number -> its menu item element
    this.shortcuts = [];  // {key, ctrl, shift, alt, command}
    this.mnemonics = [];  // {letter, run}
    this.frame = null;
    this.resolveModal = null;
    this.root = null;
    this.client = document.createElement('div');
    this.client.className = 'velmora-client';
    this.build();
  }

  rect(c) {
    const { x, y } = this.units;
    return { left: x(c.x), top: y(c.y), width: x(c.x + c.width) - x(c.x), height: y(c.y + c.height) - y(c.y) };
  }

  build() {
    const t = this.template;
    const c = this.client;
    c.style.font = this.font.css;
    c.style.width = `${this.units.x(t.width)}px`;
    c.style.height = `${this.units.y(t.height)}px`;
    for (const control of t.controls) {
      const element = this.makeControl(control);
      const r = this.rect(control);
      Object.assign(element.style, {
        left: `${r.left}px`, top: `${r.top}px`, width: `${r.width}px`, height: `${r.height}px`,
      });
      element.classList.add('velmora-control', `velmora-${control.kind}`);
      if (control.id !== -1) {
        element.dataset.control = String(control.id);
        this.elements.set(control.id, element);
      }
      c.append(element);
    }
    this.setUpTabOrder();
    this.setUpRadioPairs();
    this.client.addEventListener('keydown', (e) => this.onKey(e));
  }

  makeControl(c) {
    const styles = new Set(c.styles);
    const align = styles.has('center') ? 'center' : styles.has('right') ? 'right' : 'left';
    switch (c.kind) {
      case 'label': {
        const label = document.createElement('div');
        label.textContent = c.text;
        label.style.textAlign = align;
        return label;
      }
      case 'group': {
        const group = document.createElement('div');
        const caption = document.createElement('span');
        caption.className = 'velmora-group-caption';
        caption.textContent = c.text;
        if (c.text === '') caption.hidden = true;
        group.style.justifyContent = align === 'center' ? 'center' : align === 'right' ? 'flex-end' : 'flex-start';
        group.append(caption);
        return group;
      }
      case 'edit': {
        const edit = document.createElement(styles.has('multiline') ? 'textarea' : 'input');
        if (edit.tagName === 'INPUT') edit.type = 'text';
        edit.style.textAlign = align;
        edit.readOnly = styles.has('readonly');
        edit.spellcheck = false;
        edit.autocomplete = 'off';
        if (styles.has('noborder')) edit.classList.add('velmora-noborder');
        if (styles.has('multiline') && !styles.has('hscroll')) edit.wrap = 'soft';
        if (styles.has('digits')) {
          edit.inputMode = 'numeric';
          edit.addEventListener('beforeinput', (e) => {
            if (e.data && /\D/.test(e.data)) e.preventDefault();
          });
        }
        edit.value = c.text;
        edit.addEventListener('input', () => this.changed(c.id));
        this.inputs.set(c.id, edit);
        return edit;
      }
      case 'combo': {
        // A drop-down list; an editable one has an edit field over it.
        const box = document.createElement('div');
        const select = document.createElement('select');
        select.tabIndex = -1;
        box.append(select);
        if (styles.has('editable')) {
          const edit = document.createElement('input');
          edit.type = 'text';
          edit.spellcheck = false;
          edit.autocomplete = 'off';
          box.append(edit);
          edit.addEventListener('input', () => {
            const items = [...select.options].map((o) => o.text);
            select.selectedIndex = items.indexOf(edit.value);
            this.changed(c.id);
          });
          select.addEventListener('change', () => {
            edit.value = select.value;
            edit.focus();
            this.changed(c.id);
          });
          box.classList.add('velmora-editable');
          this.inputs.set(c.id, edit);
        } else {
          select.tabIndex = 0;
          select.addEventListener('change', () => this.changed(c.id));
          this.inputs.set(c.id, select);
        }
        return box;
      }
      case 'list': {
        const list = document.createElement('select');
        list.size = 2;
        list.addEventListener('change', () => this.changed(c.id));
        this.inputs.set(c.id, list);
        return list;
      }
      case 'check':
      case 'radio': {
        const label = document.createElement('label');
        const input = document.createElement('input');
        input.type = c.kind === 'radio' ? 'radio' : 'checkbox';
        const text = document.createElement('span');
        const { fragment, letter } = mnemonicText(c.text);
        text.append(fragment);
        label.append(input, text);
        if (styles.has('wrap')) label.classList.add('velmora-wrap');
        input.addEventListener('change', () => this.command(c.id));
        if (letter) this.mnemonics.push({ letter, run: () => { input.focus(); input.click(); } });
        this.inputs.set(c.id, input);
        return label;
      }
      case 'button': {
        const button = document.createElement('button');
        button.type = 'button';
        const { fragment, letter } = mnemonicText(c.text);
        button.append(fragment);
        if (styles.has('default')) {
          button.classList.add('velmora-default');
          this.defaultButton = c.id;
        }
        if (styles.has('wrap')) button.classList.add('velmora-wrap');
        button.addEventListener('click', () => this.command(c.id));
        if (letter) this.mnemonics.push({ letter, run: () => button.click() });
        this.inputs.set(c.id, button);
        return button;
      }
      case 'icon': {
        // The program's one icon, which the page also carries as its own.
        const icon = document.createElement('img');
        icon.alt = '';
        icon.src = document.querySelector('link[rel="icon"]')?.href ?? '';
        return icon;
      }
      case 'custom':
      default:
        return document.createElement('div');
    }
  }

  // Only the template's tab order is visited by Tab (onKey walks it); the
  // other controls take the focus by a click alone.
  setUpTabOrder() {
    for (const [id, input] of this.inputs) input.tabIndex = this.template.tab.includes(id) ? 0 : -1;
  }

  // A pair of radio buttons is one group: checking one unchecks the other,
  // and the arrows move between them.
  setUpRadioPairs() {
    this.template.radios.forEach(([first, second], i) => {
      const name = `velmora-${this.template.id}-radios-${i}`;
      this.inputs.get(first).name = name;
      this.inputs.get(second).name = name;
    });
  }

  // The template's tab order as elements, a custom area's focusable
  // elements in its place.
  tabElements() {
    const out = [];
    for (const id of this.template.tab) {
      const input = this.inputs.get(id);
      if (input) {
        if (!input.disabled && !input.closest('[hidden]')) out.push(input);
        continue;
      }
      const area = this.elements.get(id);
      if (area) out.push(...area.querySelectorAll('button, input, select, textarea, [tabindex]:not([tabindex="-1"])'));
    }
    return out;
  }

  onKey(e) {
    if (e.defaultPrevented) return;
    if (e.key === 'Tab' && !e.ctrlKey && !e.altKey) {
      // Tab walks the template's order, round; the page's positive tab
      // indexes would mix the windows.
      const order = this.tabElements();
      if (order.length === 0) return;
      const at = order.indexOf(document.activeElement);
      const next = at < 0 ? 0 : (at + (e.shiftKey ? order.length - 1 : 1)) % order.length;
      e.preventDefault();
      order[next].focus();
      if (order[next].select && order[next].tagName === 'INPUT' && order[next].type === 'text') order[next].select();
    } else if (e.key === 'Enter' && !e.altKey && !e.ctrlKey && !e.shiftKey) {
      const target = e.target;
      if (target.tagName === 'TEXTAREA' || target.tagName === 'SELECT') return;
      if (target.tagName === 'BUTTON') return;  // a focused push button takes Enter itself
      if (this.defaultButton !== undefined && !this.inputs.get(this.defaultButton).disabled) {
        e.preventDefault();
        this.command(this.defaultButton);
      }
    } else if (e.key === 'Escape' && this.frame) {
      e.preventDefault();
      this.command(kCancel);
    }
  }

  // The window's keys that need no focus inside it: the menu's shortcuts and
  // the mnemonics with Alt (the document listens, so that they work
  // wherever the focus is; a modal window above takes them first).
  handleWindowKey(e) {
    if (e.ctrlKey || e.metaKey) {
      const key = e.key.length === 1 ? e.key.toUpperCase() : e.key;
      const code = e.code.startsWith('Key') ? e.code.slice(3) : e.code.startsWith('Digit') ? e.code.slice(5) : '';
      for (const s of this.shortcuts) {
        if (s.ctrl !== e.ctrlKey || s.shift !== e.shiftKey || s.alt !== e.altKey) continue;
        if (s.key !== key && s.key !== code) continue;
        // A disabled command leaves the key to the field (Ctrl+Z undoes typing there).
        if (this.menuCommands.get(s.command)?.disabled) return false;
        e.preventDefault();
        this.command(s.command);
        return true;
      }
      return false;
    }
    if (e.altKey && e.key.length === 1) {
      const letter = e.key.toLowerCase();
      const match = this.mnemonics.find((m) => m.letter === letter && !m.disabled?.());
      if (match) {
        e.preventDefault();
        match.run();
        return true;
      }
    }
    if (e.key === 'F10' && this.menuBar) {
      e.preventDefault();
      this.focusMenuBar();
      return true;
    }
    return false;
  }

  buildMenu() {
    const items = this.template.menu;
    if (items.length === 0) return null;
    const bar = document.createElement('div');
    bar.className = 'velmora-menubar';
    bar.setAttribute('role', 'menubar');
    this.menuBar = bar;
    for (const item of items) {
      if (item.separator) {
        const gap = document.createElement('span');
        gap.className = 'velmora-menu-gap';
        bar.append(gap);
        continue;
      }
      const { button: top, letter } = menuButton('velmora-menu-top', item.text);
      bar.append(top);
      if (item.items) {
        const dropDown = this.buildDropDown(item.items);
        bar.append(dropDown);
        top.addEventListener('click', () => this.toggleDropDown(top, dropDown));
        if (letter) this.mnemonics.push({ letter, run: () => this.toggleDropDown(top, dropDown, true) });
      } else {
        this.addMenuCommand(top, item);
        if (letter) this.mnemonics.push({ letter, run: () => top.click() });
      }
    }
    bar.addEventListener('keydown', (e) => this.onMenuKey(e));
    document.addEventListener('pointerdown', (e) => {
      if (!bar.contains(e.target)) this.closeDropDowns();
    });
    return bar;
  }

  buildDropDown(items) {
    const menu = document.createElement('div');
    menu.className = 'velmora-dropdown';
    menu.setAttribute('role', 'menu');
    menu.hidden = true;
    for (const item of items) {
      if (item.separator) {
        menu.append(Object.assign(document.createElement('hr'), { className: 'velmora-menu-separator' }));
        continue;
      }
      const { button: entry, letter } = menuButton('velmora-menu-item', item.text);
      const keys = document.createElement('span');
      keys.className = 'velmora-shortcut';
      keys.textContent = item.shortcut ?? '';
      entry.append(keys);
      entry.dataset.letter = letter;
      this.addMenuCommand(entry, item);
      menu.append(entry);
    }
    return menu;
  }

  addMenuCommand(element, item) {
    element.dataset.command = String(item.command);
    this.menuCommands.set(item.command, element);
    element.addEventListener('click', () => {
      this.closeDropDowns();
      this.command(item.command);
    });
    if (item.shortcut) {
      const parts = item.shortcut.split('+');
      const key = parts.pop() || '+';
      this.shortcuts.push({
        key: key.length === 1 ? key.toUpperCase() : key,
        ctrl: parts.includes('Ctrl'), shift: parts.includes('Shift'), alt: parts.includes('Alt'),
        command: item.command,
      });
    }
  }

  toggleDropDown(top, menu, focusFirst = false) {
    const open = menu.hidden;
    this.closeDropDowns();
    if (!open) return;
    menu.hidden = false;
    menu.style.left = `${top.offsetLeft}px`;
    top.classList.add('velmora-open');
    this.menuReturnFocus ??= document.activeElement;
    const first = [...menu.querySelectorAll('.velmora-menu-item')].find((b) => !b.disabled);
    if (first && focusFirst) first.focus();
    else top.focus();
  }

  closeDropDowns() {
    if (!this.menuBar) return;
    for (const m of this.menuBar.querySelectorAll('.velmora-dropdown')) m.hidden = true;
    for (const t of this.menuBar.querySelectorAll('.velmora-open')) t.classList.remove('velmora-open');
  }

  focusMenuBar() {
    this.menuReturnFocus = document.activeElement;
    this.menuBar.querySelector('.velmora-menu-top')?.focus();
  }

  leaveMenu() {
    this.closeDropDowns();
    const back = this.menuReturnFocus;
    this.menuReturnFocus = null;
    if (back && back.isConnected) back.focus();
  }

  onMenuKey(e) {
    const tops = [...this.menuBar.querySelectorAll('.velmora-menu-top')];
    const openMenu = [...this.menuBar.querySelectorAll('.velmora-dropdown')].find((m) => !m.hidden);
    const entries = openMenu ? [...openMenu.querySelectorAll('.velmora-menu-item')].filter((b) => !b.disabled) : [];
    const topAt = tops.indexOf(document.activeElement);
    const entryAt = entries.indexOf(document.activeElement);
    const move = (list, at, step) => list[(at + step + list.length) % list.length]?.focus();
    if (e.key === 'Escape') {
      e.preventDefault();
      e.stopPropagation();
      if (openMenu) {
        const top = openMenu.previousElementSibling;
        this.closeDropDowns();
        top.focus();
      } else {
        this.leaveMenu();
      }
    } else if (e.key === 'ArrowLeft' || e.key === 'ArrowRight') {
      e.preventDefault();
      const from = topAt >= 0 ? topAt : tops.indexOf(openMenu?.previousElementSibling);
      const next = tops[(from + (e.key === 'ArrowRight' ? 1 : tops.length - 1)) % tops.length];
      const wasOpen = Boolean(openMenu);
      this.closeDropDowns();
      next.focus();
      if (wasOpen && next.nextElementSibling?.classList.contains('velmora-dropdown'))
        this.toggleDropDown(next, next.nextElementSibling, true);
    } else if (e.key === 'ArrowDown' || e.key === 'ArrowUp') {
      e.preventDefault();
      if (openMenu) move(entries, entryAt < 0 ? (e.key === 'ArrowDown' ? -1 : 0) : entryAt, e.key === 'ArrowDown' ? 1 : -1);
      else if (topAt >= 0 && tops[topAt].nextElementSibling?.classList.contains('velmora-dropdown'))
        this.toggleDropDown(tops[topAt], tops[topAt].nextElementSibling, true);
    } else if (openMenu && e.key.length === 1 && !e.ctrlKey && !e.altKey) {
      const entry = entries.find((b) => b.dataset.letter === e.key.toLowerCase());
      if (entry) {
        e.preventDefault();
        entry.click();
      }
    }
  }

  changed(id) {
    for (const fn of this.changeHandlers.get(id) ?? []) fn(id);
  }

  command(id) {
    const handlers = this.commandHandlers.get(id);
    if (handlers && handlers.length > 0) {
      for (const fn of handlers) fn(id);
    } else if (this.frame && (id === kOk || id === kCancel)) {
      this.close(id);
    }
  }

  // --- controls by number ---

  control(id) {
    return this.elements.get(id) ?? null;
  }

  text(id) {
    const input = this.inputs.get(id);
    const c = this.template.controls.find((x) => x.id === id);
    if (input && (c.kind === 'edit' || c.kind === 'combo')) {
      if (input.tagName === 'SELECT') return input.selectedIndex >= 0 ? input.options[input.selectedIndex].text : '';
      return input.value;
    }
    if (c?.kind === 'group') return this.elements.get(id).querySelector('.velmora-group-caption').textContent;
    if (c?.kind === 'check' || c?.kind === 'radio') return this.elements.get(id).querySelector('span').textContent;
    return this.elements.get(id)?.textContent ?? '';
  }

  setText(id, text) {
    const c = this.template.controls.find((x) => x.id === id);
    const element = this.elements.get(id);
    if (!c || !element) return;
    const input = this.inputs.get(id);
    if (c.kind === 'edit' || (c.kind === 'combo' && input.tagName === 'INPUT')) {
      input.value = text;
      if (c.kind === 'combo') {
        const select = element.querySelector('select');
        select.selectedIndex = [...select.options].map((o) => o.text).indexOf(text);
      }
    } else if (c.kind === 'combo') {
      input.selectedIndex = [...input.options].map((o) => o.text).indexOf(text);
    } else if (c.kind === 'group') {
      const caption = element.querySelector('.velmora-group-caption');
      caption.textContent = text;
      caption.hidden = text === '';
    } else if (c.kind === 'check' || c.kind === 'radio' || c.kind === 'button') {
      const target = c.kind === 'button' ? element : element.querySelector('span');
      target.replaceChildren(mnemonicText(text).fragment);
    } else {
      element.textContent = text;
    }
  }

  checked(id) {
    return Boolean(this.inputs.get(id)?.checked);
  }

  setChecked(id, on) {
    const input = this.inputs.get(id);
    if (input) input.checked = Boolean(on);
  }

  enable(id, on) {
    const element = this.elements.get(id);
    if (!element) return;
    const input = this.inputs.get(id);
    if (input) input.disabled = !on;
    for (const inner of element.querySelectorAll('input, select, textarea, button')) inner.disabled = !on;
    element.classList.toggle('velmora-disabled', !on);
  }

  setTip(id, tip) {
    const element = this.elements.get(id);
    if (!element) return;
    if (tip) element.title = tip;
    else element.removeAttribute('title');
  }

  setItems(id, items) {
    const element = this.elements.get(id);
    if (!element) return;
    const select = element.tagName === 'SELECT' ? element : element.querySelector('select');
    // In the module's order: a sorted list is sorted there, by the desktop's
    // comparison of Windows-1251 texts.
    const text = this.inputs.get(id)?.tagName === 'INPUT' ? this.inputs.get(id).value : null;
    select.replaceChildren(...items.map((item) => new Option(item, item)));
    select.selectedIndex = text === null ? -1 : items.indexOf(text);
  }

  selected(id) {
    const element = this.elements.get(id);
    if (!element) return -1;
    const select = element.tagName === 'SELECT' ? element : element.querySelector('select');
    return select ? select.selectedIndex : -1;
  }

  select(id, index) {
    const element = this.elements.get(id);
    if (!element) return;
    const select = element.tagName === 'SELECT' ? element : element.querySelector('select');
    select.selectedIndex = index;
    const input = this.inputs.get(id);
    if (input && input.tagName === 'INPUT' && index >= 0) input.value = select.options[index].text;
  }

  onCommand(id, fn) {
    if (!this.commandHandlers.has(id)) this.commandHandlers.set(id, []);
    this.commandHandlers.get(id).push(fn);
  }

  onChange(id, fn) {
    if (!this.changeHandlers.has(id)) this.changeHandlers.set(id, []);
    this.changeHandlers.get(id).push(fn);
  }

  custom(id) {
    return this.elements.get(id) ?? null;
  }

  focus(id) {
    const input = this.inputs.get(id);
    if (!input) return;
    input.focus();
    if (input.tagName === 'INPUT' && input.type === 'text') input.select();
  }

  setMenuEnabled(command, on) {
    const item = this.menuCommands.get(command);
    if (item) item.disabled = !on;
  }

  setCaption(caption) {
    this.caption = caption;
    if (this.frame) this.frame.caption.textContent = caption;
    if (this.titleBar) this.titleBar.textContent = caption;
    if (this.isPage) document.title = caption;
  }

  // --- the window transfer ---

  // What the user can change: the texts of edits and combos, the checks of
  // check boxes and radio buttons, the selections of combos and lists.
  transferOut() {
    const out = { texts: {}, checks: {}, selected: {} };
    for (const c of this.template.controls) {
      if (c.id === -1) continue;
      if (c.kind === 'edit' || c.kind === 'combo') out.texts[c.id] = this.text(c.id);
      if (c.kind === 'check' || c.kind === 'radio') out.checks[c.id] = this.checked(c.id) ? 1 : 0;
      if (c.kind === 'combo' || c.kind === 'list') out.selected[c.id] = this.selected(c.id);
    }
    return out;
  }

  // The whole window as the module says it is. Lists go before texts and
  // selections, which name their items.
  transferIn(window) {
    if (!window) return;
    for (const [id, items] of Object.entries(window.lists ?? {})) this.setItems(Number(id), items);
    for (const [id, text] of Object.entries(window.texts ?? {})) this.setText(Number(id), text);
    for (const [id, index] of Object.entries(window.selected ?? {})) this.select(Number(id), index);
    for (const [id, on] of Object.entries(window.checks ?? {})) this.setChecked(Number(id), on);
    for (const [id, on] of Object.entries(window.enabled ?? {})) this.enable(Number(id), on);
    for (const [id, tip] of Object.entries(window.tips ?? {})) this.setTip(Number(id), tip);
    for (const [id, on] of Object.entries(window.menu ?? {})) this.setMenuEnabled(Number(id), on);
    if (window.caption !== undefined) this.setCaption(window.caption);
  }

  // --- showing ---

  // The main window: it fills the page, with its menu bar and caption.
  showAsPage(container = document.body) {
    this.isPage = true;
    const root = document.createElement('div');
    root.className = 'velmora-window velmora-page-window';
    root.dataset.pageMain = '';
    root.dataset.dialog = String(this.template.id);
    this.titleBar = document.createElement('div');
    this.titleBar.className = 'velmora-title';
    const menu = this.buildMenu();
    root.append(this.titleBar);
    if (menu) root.append(menu);
    root.append(this.client);
    container.append(root);
    this.root = root;
    this.setCaption(this.template.caption);
    document.addEventListener('keydown', (e) => {
      if (modalStack.length === 0) this.handleWindowKey(e);
    });
    this.takeAltTap();
    this.focusFirst();
  }

  // A tap of Alt alone goes to the menu bar, as on the desktop.
  takeAltTap() {
    let alone = false;
    document.addEventListener('keydown', (e) => {
      alone = e.key === 'Alt' && !e.repeat;
    });
    document.addEventListener('keyup', (e) => {
      if (e.key === 'Alt' && alone && modalStack.length === 0 && this.menuBar) {
        e.preventDefault();
        if (this.menuBar.contains(document.activeElement)) this.leaveMenu();
        else this.focusMenuBar();
      }
      alone = false;
    });
  }

  focusFirst() {
    const first = this.tabElements()[0];
    if (first) first.focus();
  }

  // A modal dialog over the page; resolves with the number of the command
  // that closed it (close(id); Esc and the title's close box: 2).
  showModal() {
    this.frame = openModalFrame(this.caption ?? this.template.caption, { 'data-dialog': String(this.template.id) });
    this.root = this.frame.root;
    const closeBox = document.createElement('button');
    closeBox.type = 'button';
    closeBox.className = 'velmora-close-box';
    closeBox.tabIndex = -1;
    closeBox.textContent = '×';
    closeBox.addEventListener('click', () => this.command(kCancel));
    this.frame.title.append(closeBox);
    this.frame.client.replaceWith(this.client);
    this.root.addEventListener('keydown', (e) => {
      if (modalStack.at(-1)?.root === this.root) this.handleWindowKey(e);
    });
    this.focusFirst();
    return new Promise((resolve) => {
      this.resolveModal = resolve;
    });
  }

  close(id) {
    if (!this.frame) return;
    this.frame.close();
    this.frame = null;
    const resolve = this.resolveModal;
    this.resolveModal = null;
    resolve?.(id);
  }
}
