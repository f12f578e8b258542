// The page's side of the web face, put before the program's own script:
// the canvas, the keys, the waits the program makes, the reports and the end.
'use strict';

(function () {
  const kWidth = 720, kHeight = 400;
  const kBorder = 8;  // dots of black border on each side, as the VGA's overscan
  const monitor = document.getElementById('monitor');
  const canvas = document.getElementById('canvas');
  const context = canvas.getContext('2d', { alpha: false });
  const keys = document.getElementById('keys');
  const notice = document.getElementById('notice');
  const scaling = document.getElementById('scaling');
  const touchKeys = document.getElementById('touch-keys');

  // The picture: rows the program changed go on the canvas at the next
  // animation frame, only those.
  let picture = 0, dirtyTop = kHeight, dirtyBottom = 0, drawScheduled = false, frames = 0;
  function drawRows(rgba, top, bottom) {
    picture = rgba;
    dirtyTop = Math.min(dirtyTop, top);
    dirtyBottom = Math.max(dirtyBottom, bottom);
    if (!drawScheduled) {
      drawScheduled = true;
      requestAnimationFrame(flush);
    }
  }
  function flush() {
    drawScheduled = false;
    if (dirtyBottom <= dirtyTop) return;
    const dots = new Uint8ClampedArray(HEAPU8.buffer, picture, kWidth * kHeight * 4);
    context.putImageData(new ImageData(dots, kWidth, kHeight), 0, 0, 0, dirtyTop, kWidth,
                         dirtyBottom - dirtyTop);
    dirtyTop = kHeight;
    dirtyBottom = 0;
    if (frames++ === 0) performance.mark('kestrion-first-frame');
    observe();
  }

  // The text mirror, for screen readers: the screen's text, read out when
  // a new screen is whole (not when only colours change, as in the shimmer
  // and the fades, nor while a field is typed into), and what the picture
  // says by colour and by the cursor: the menu's highlighted entry, the
  // field the cursor is in with what it holds. Each is told once the screen
  // has been still for a moment and the program waits for a key, so that a
  // screen drawn over a few frames, or in parts with pauses between, is
  // read once, whole.
  const kColumns = 80;
  const kStill = 200;  // milliseconds
  const mirror = document.getElementById('mirror');
  const fieldMirror = document.getElementById('field-mirror');
  const said = document.getElementById('said');
  // Box drawing, blocks and shades: the screen's art, which says nothing.
  const kArt = /([\u2500-\u259F\u25A0]+)/;
  let mirrored = null;  // the rows the mirror holds
  let placeTold = null;  // the entry or field last told, and what it held
  let telling = 0;
  let latest = null;     // the text and cursor last drawn
  let drawnAt = 0;       // the program's key waits when the text last changed
  // Typing changes only what is between a field's [ and ]: the rest of
  // the screen is what says that a new screen is shown.
  const outsideFields = (text) => text.replace(/\[[^\]]*\]/g, '[]');
  function screenChanged({ rows }) {
    return !mirrored || rows.some((text, row) => outsideFields(text) !== outsideFields(mirrored[row]));
  }
  function observe() {
    // Text only when it or the shown cursor changed; the row the program
    // draws on (the menu's highlight) is looked at every frame.
    const text = Module._web_screen_text();
    const drawRow = Module._web_cursor_row();
    if (!text && (!latest || latest.drawRow === drawRow)) return;
    if (text) {
      const cursor = Module._web_cursor();
      latest = {
        rows: Module.UTF8ToString(text).split('\n'),
        row: cursor < 0 ? -1 : Math.floor(cursor / kColumns),
        column: cursor % kColumns,
        drawRow,
      };
      drawnAt = Module._web_key_waits();
    } else {
      latest.drawRow = drawRow;
    }
    clearTimeout(telling);
    telling = setTimeout(tell, kStill);
  }
  function tell() {
    // Until the program waits for a key, more of the screen may come.
    if (!over && Module._web_key_waits() === drawnAt && !Module._web_awaiting_key()) {
      telling = setTimeout(tell, kStill);
      return;
    }
    if (screenChanged(latest)) {
      mirror.replaceChildren(...latest.rows.flatMap((text, row) => [
        ...(row > 0 ? ['\n'] : []),
        ...unplaceheld(text).split(kArt).map((part, i) => (i % 2 ? hiddenArt(part) : part)),
      ]));
      mirrored = latest.rows;
      placeTold = null;  // a new screen tells its entry or field again
    }
    const place = fieldAt(latest) || entryAt(latest);
    if (place && place.told !== placeTold) fieldMirror.textContent = place.told;
    placeTold = place ? place.told : null;
  }
  // A field's empty cells are shown as colons, which say nothing.
  const unplaceheld = (text) => text.replace(/\[[^\]]*\]/g, (field) => field.replace(/:/g, ' '));
  // Told at once, politely: a refused key, a report written, the end.
  function say(text) {
    said.textContent = '';
    setTimeout(() => { said.textContent = text; }, 50);
  }
  function hiddenArt(text) {
    const art = document.createElement('span');
    art.setAttribute('aria-hidden', 'true');
    art.textContent = text;
    return art;
  }
  // The menu's highlighted entry is the row the program draws on while the
  // cursor is hidden, in a list of rows framed alike (the same art before
  // the words): told with its place in the list, "APPLY FOR LiT DiViSiON, 4 of 7".
  const frameOf = (text) => (text.match(/^\s*[\u2500-\u259F\u25A0]+/) || [''])[0];
  function entryAt({ rows, row, drawRow }) {
    if (row >= 0 || drawRow < 0 || drawRow >= rows.length) return null;
    const frame = frameOf(rows[drawRow]);
    if (!frame.trim() || !words(rows[drawRow])) return null;
    let first = drawRow, last = drawRow;
    while (first > 0 && frameOf(rows[first - 1]) === frame) --first;
    while (last + 1 < rows.length && frameOf(rows[last + 1]) === frame) ++last;
    if (first === last) return null;
    return { told: `${words(rows[drawRow])}, ${drawRow - first + 1} of ${last - first + 1}` };
  }
  // A form's field is its row's cells between [ and ]; its label the words
  // before it on its row, or else on the nearest row above with words
  // before any field: a question's second line, told as continued when a
  // field of the same question is above it.
  const words = (text) => text.split(kArt).filter((part, i) => i % 2 === 0).join(' ')
    .replace(/\s+/g, ' ').trim();
  function fieldAt({ rows, row, column }) {
    if (row < 0 || column === 0) return null;
    const text = rows[row].padEnd(kColumns);
    const open = text.lastIndexOf('[', column - 1);
    const close = text.indexOf(']', open + 1);
    if (open < 0 || close < column || close === open + 1) return null;
    const inside = text.slice(open + 1, close);
    const answer = inside.replace(/[: ]+$/, '');
    const room = close - open - 1;
    let label = words(text.slice(text.lastIndexOf(']', open) + 1, open));
    let continued = false;
    for (let above = row - 1; !label && above >= 0; --above) {
      const before = rows[above].indexOf('[');
      continued = continued || before >= 0;
      label = words(before < 0 ? rows[above] : rows[above].slice(0, before));
    }
    const left = room - answer.length;
    return {
      answer, room,
      told: `${label}${continued ? ' (continued)' : ''} ` +
            (answer ? `${answer}, room for ${left} more character${left === 1 ? '' : 's'}`
                    : `empty, room for ${room} characters`),
    };
  }

  // The program's waits: until input comes, the page comes into view, or the time is up.
  let wake = null;
  function wakeUp() {
    if (wake) {
      const resume = wake;
      wake = null;
      resume();
    }
  }
  const soon = new MessageChannel();
  soon.port1.onmessage = wakeUp;
  function wait(milliseconds) {
    return new Promise((resolve) => {
      wake = resolve;
      // A paste types its next key as soon as the program has read the last.
      if (milliseconds === 0 || Module._web_paste_next()) soon.port2.postMessage(0);
      else if (milliseconds > 0) setTimeout(wakeUp, milliseconds);
    });
  }
  document.addEventListener('visibilitychange', wakeUp);

  // Calls into the program go straight to its exports, the texts copied in
  // and freed after: the program is nearly always waiting, and while it
  // waits ccall hands back a promise instead of the result, and keeps the
  // stack it took for the texts.
  function withTexts(texts, call) {
    const at = texts.map((text) => {
      const size = Module.lengthBytesUTF8(text) + 1;
      const where = Module._malloc(size);
      Module.stringToUTF8(text, where, size);
      return where;
    });
    try {
      return call(...at);
    } finally {
      at.forEach((where) => Module._free(where));
    }
  }

  // Keys: only while the screen has focus; the ones that are the PC's are
  // kept from the browser, so it neither scrolls nor goes back nor reloads.
  function modifiers(event) {
    return (event.shiftKey ? 1 : 0) | (event.ctrlKey ? 2 : 0) | (event.altKey ? 4 : 0) |
           (event.getModifierState('AltGraph') ? 8 : 0);
  }
  // Shift+Tab is the page's, never the program's: it leaves the screen for
  // the page's controls, and Tab from the last of them comes back.
  keys.addEventListener('keydown', (event) => {
    if (event.isComposing || event.key === 'Process') return;
    if (event.key === 'Tab' && event.shiftKey && !event.ctrlKey && !event.altKey) return;
    tellRefusal(event);
    const taken = withTexts([event.key, event.code],
                            (key, code) => Module._web_key(key, code, modifiers(event)));
    if (taken) event.preventDefault();
    wakeUp();
  });
  // What a field does with a character typed into it that the picture
  // alone shows: refused, or put in the full field's last cell.
  function tellRefusal(event) {
    if ([...event.key].length !== 1 || event.ctrlKey || event.altKey) return;
    flush();  // the field as the program has it now
    const field = latest && fieldAt(latest);
    if (!field) return;
    if (!Module._web_field_takes(event.key.codePointAt(0))) say(`${event.key} is not taken`);
    else if (field.answer.length === field.room) say('the field is full: the last letter was replaced');
  }
  // Of text typed as a paste, the characters a field does not take.
  function tellRefused(text) {
    const field = latest && fieldAt(latest);
    const refused = [...text].filter((c) => c >= ' ' && !Module._web_field_takes(c.codePointAt(0)));
    if (field && refused.length > 0) say(`${refused.join(' ')} ${refused.length === 1 ? 'is' : 'are'} not taken`);
  }
  // Text that comes other than by keys (a soft keyboard, an input method,
  // dictation, a drop, a paste) is typed as a paste is: its printable code
  // page 437 characters, a key at a time, as fast as the program reads
  // them; Ctrl-Break ends a long one.
  function typeText(text) {
    if (text) {
      tellRefused(text);
      withTexts([text], Module._web_paste);
    }
    wakeUp();
  }
  // A key the page presses itself: a soft keyboard's, a touch button's.
  function press(key) {
    withTexts([key, ''], (name, code) => Module._web_key(name, code, 0));
    wakeUp();
  }
  keys.addEventListener('beforeinput', (event) => {
    if (event.isComposing || event.inputType === 'insertCompositionText') return;
    event.preventDefault();
    if (event.inputType === 'deleteContentBackward') press('Backspace');
    else if (event.inputType === 'insertLineBreak' || event.inputType === 'insertParagraph') press('Enter');
    else if (event.inputType.startsWith('insert')) {
      typeText(event.dataTransfer ? event.dataTransfer.getData('text/plain') : event.data);
    }
  });
  keys.addEventListener('compositionend', (event) => {
    typeText(event.data);
    keys.value = '';
  });
  keys.addEventListener('input', (event) => {
    if (!event.isComposing) keys.value = '';
  });
  keys.addEventListener('paste', (event) => {
    event.preventDefault();
    typeText(event.clipboardData.getData('text/plain'));
  });
  monitor.addEventListener('mousedown', (event) => {
    event.preventDefault();
    keys.focus();
  });
  // On a touch screen, whose keyboard has no arrows: the keys the menu and
  // the closing screens take, as buttons beside the picture.
  for (const button of document.querySelectorAll('#touch-keys button')) {
    button.addEventListener('click', () => press(button.dataset.key));
  }
  // Once the program has ended there is nothing to type.
  let over = false;
  function showFocus() {
    const typing = document.activeElement === keys;
    notice.hidden = over;
    notice.classList.toggle('typing', typing);
  }
  // Back to the screen after a click elsewhere on the page that is done
  // with at once (a download, a removal), so that typing goes on.
  const typingOnScreen = () => !over && !document.body.classList.contains('plain');
  function refocus() {
    if (typingOnScreen()) keys.focus();
  }
  keys.addEventListener('focus', showFocus);
  keys.addEventListener('blur', showFocus);

  // Size, in CSS pixels so that the browser's zoom enlarges it: the largest
  // that fits, at a whole multiple of the picture where that leaves little
  // of the room unused, or the 4:3 shape of a VGA monitor, inside the black
  // border. On a narrow window the reports go under the screen, and the
  // screen fits the window below the header.
  const kLittleUnused = 0.85;  // of the largest size that fits
  const header = document.querySelector('header');
  const stacked = window.matchMedia('(max-width: 1020px)');
  function layout() {
    let width, height;
    if (stacked.matches) {
      width = monitor.parentElement.clientWidth;
      height = document.documentElement.clientHeight - header.getBoundingClientRect().height;
    } else {
      ({ width, height } = monitor.parentElement.getBoundingClientRect());
    }
    height -= touchKeys.getBoundingClientRect().height;
    let shownWidth, shownHeight, border;
    if (scaling.value === '4:3') {
      const fitted = Math.min(width / (kWidth + 2 * kBorder), height * 4 / 3 / (kWidth + 2 * kBorder));
      border = kBorder * Math.max(fitted, 1);
      shownWidth = Math.max(Math.floor(width - 2 * border), 1);
      shownWidth = Math.min(shownWidth, Math.floor((height - 2 * border) * 4 / 3));
      shownHeight = Math.floor(shownWidth * 3 / 4);
    } else {
      const fits = Math.min(width / (kWidth + 2 * kBorder), height / (kHeight + 2 * kBorder));
      const whole = Math.floor(fits);
      const times = whole >= 1 && whole >= fits * kLittleUnused ? whole : fits;
      border = Math.floor(kBorder * times);
      shownWidth = Math.max(Math.floor(kWidth * times), 1);
      shownHeight = Math.max(Math.floor(kHeight * times), 1);
    }
    // Crisp dots at whole multiples; smoothed where dots are dropped or uneven.
    monitor.classList.toggle('smooth', shownWidth % kWidth !== 0 || shownHeight % kHeight !== 0);
    canvas.style.width = shownWidth + 'px';
    canvas.style.height = shownHeight + 'px';
    monitor.style.padding = border + 'px';
  }
  // The choice is remembered where the browser lets the page keep it; with
  // site data blocked, reading localStorage itself throws.
  function setting(name) {
    try {
      return localStorage.getItem(name);
    } catch {
      return null;
    }
  }
  function remember(name, value) {
    try {
      localStorage.setItem(name, value);
    } catch {
      // Not kept: the choice holds until the page is left.
    }
  }
  scaling.value = setting('kestrion-scaling') === '4:3' ? '4:3' : 'fit';
  scaling.addEventListener('change', () => {
    remember('kestrion-scaling', scaling.value);
    layout();
  });
  // The browser's zoom changes the window's size in CSS pixels.
  window.addEventListener('resize', layout);
  stacked.addEventListener('change', layout);
  layout();

  // Reports: each file the program puts in place in its folder is offered
  // for download at once, and kept in the page's IndexedDB until removed
  // where the browser lets the page keep it.
  const list = document.getElementById('reports');
  const reportsHeading = document.getElementById('reports-heading');
  const noReports = document.getElementById('no-reports');
  const notKept = document.getElementById('not-kept');
  const shown = new Map();  // name -> list item
  let firstWritten = null;  // the first item of a report written in this visit
  function show(report, kept) {
    const old = shown.get(report.name);
    // A report kept from before does not replace one written since.
    if (old && kept) return;
    if (old) URL.revokeObjectURL(old.querySelector('a').href);
    const item = old || document.createElement('li');
    item.replaceChildren();
    const link = document.createElement('a');
    link.textContent = report.name;
    link.download = report.name;
    link.href = URL.createObjectURL(new Blob([report.bytes], { type: 'text/plain' }));
    const size = document.createElement('span');
    size.className = 'size';
    size.textContent = report.bytes.length + ' bytes';
    const remove = document.createElement('button');
    remove.textContent = 'Remove';
    remove.setAttribute('aria-label', `Remove ${report.name}`);
    remove.addEventListener('click', () => {
      const next = item.nextElementSibling || item.previousElementSibling;
      forget(report.name);
      // On the screen typing goes on; elsewhere the focus stays in the list.
      if (typingOnScreen()) refocus();
      else (next ? next.querySelector('a') : reportsHeading).focus();
    });
    link.addEventListener('click', refocus);
    item.append(link, size, remove);
    headquarters.then((limits) => {
      if (limits && shown.get(report.name) === item) item.append(sending(report, limits));
    });
    if (!old) {
      // Kept reports come first, in the order they were written.
      list.insertBefore(item, kept ? firstWritten : null);
      if (!kept && !firstWritten) firstWritten = item;
      shown.set(report.name, item);
    }
    noReports.hidden = true;
  }
  // Served by the group's headquarters (kestrion-hq), the page offers to
  // send each report there, with the applicant's works for the divisions
  // that send a packet, and shows the receipt or the refusal. The page's
  // own hq.json says that no headquarters serves it; kestrion-hq answers
  // that address with its own status, so that a static host sees no
  // failing request.
  const headquarters = fetch('hq.json', { cache: 'no-store' })
    .then((answer) => (answer.ok ? answer.json() : null))
    .then((status) => (status && status.accepting === true ? status : null))
    .catch(() => null);
  const kPacketDivisions = /-(ART|CODE|MUSIC|LIT)\.APP$/;
  function sending(report, limits) {
    const part = document.createElement('div');
    part.className = 'send';
    const send = document.createElement('button');
    send.textContent = 'Send to the group';
    send.setAttribute('aria-label', `Send ${report.name} to the group`);
    const outcome = document.createElement('span');
    outcome.className = 'outcome';
    outcome.setAttribute('role', 'status');
    outcome.tabIndex = -1;
    let works = null;
    if (kPacketDivisions.test(report.name)) {
      const label = document.createElement('label');
      label.className = 'works';
      label.textContent = 'Add your works';
      works = document.createElement('input');
      works.type = 'file';
      works.multiple = true;
      works.addEventListener('change', () => {
        const count = works.files.length;
        outcome.textContent = count ? `${count} work${count === 1 ? '' : 's'} added` : '';
        refocus();
      });
      label.append(works);
      part.append(label);
    }
    send.addEventListener('click', async () => {
      const chosen = works ? [...works.files] : [];
      if (chosen.length > limits.works.files) {
        outcome.textContent = `Not sent: at most ${limits.works.files} works.`;
        refocus();
        return;
      }
      send.disabled = true;
      outcome.textContent = 'Sending...';
      const form = new FormData();
      form.append('report', new Blob([report.bytes], { type: 'text/plain; charset=IBM437' }), report.name);
      for (const file of chosen) form.append('works', file, file.name);
      try {
        const answer = await fetch('/api/applications', { method: 'POST', body: form });
        const body = await answer.json().catch(() => ({}));
        if (answer.status === 201) {
          outcome.textContent = `Received: application No. ${body.id}.`;
          send.textContent = 'Sent';
          send.setAttribute('aria-label', `${report.name} sent`);
          if (works) works.disabled = true;
        } else {
          outcome.textContent = `Not sent: ${body.error || `the headquarters answered ${answer.status}`}.`;
          send.disabled = false;
        }
      } catch {
        outcome.textContent = 'Not sent: the headquarters could not be reached.';
        send.disabled = false;
      }
      // The pressed button is gone once the report is sent: the focus goes
      // to what came of it, or back to the screen.
      if (typingOnScreen()) refocus();
      else (send.disabled ? outcome : send).focus();
    });
    part.append(send, outcome);
    return part;
  }
  function forget(name) {
    const item = shown.get(name);
    URL.revokeObjectURL(item.querySelector('a').href);
    if (item === firstWritten) firstWritten = item.nextElementSibling;
    item.remove();
    shown.delete(name);
    noReports.hidden = shown.size > 0;
    keep((reports) => reports.delete(name));
  }
  // Without IndexedDB (blocked storage, some private modes, sandboxed
  // frames) opening fails, by an exception or an error event, and nothing
  // is kept: the page says that its reports will not survive a reload.
  function notKeeping(error) {
    if (!notKept.hidden) return;
    notKept.hidden = false;
    console.warn(`reports are not kept: ${error}`);
  }
  const database = new Promise((resolve, reject) => {
    const opening = indexedDB.open('kestrion', 1);
    opening.onupgradeneeded = () => opening.result.createObjectStore('reports', { keyPath: 'name' });
    opening.onsuccess = () => resolve(opening.result);
    opening.onerror = () => reject(opening.error);
  });
  function store(mode, act) {
    return database.then((db) => new Promise((resolve, reject) => {
      const transaction = db.transaction('reports', mode);
      const request = act(transaction.objectStore('reports'));
      transaction.oncomplete = () => resolve(request.result);
      transaction.onerror = () => reject(transaction.error);
    }));
  }
  const kept = store('readonly', (reports) => reports.getAll()).then((all) => {
    all.sort((a, b) => a.written - b.written).forEach((report) => show(report, true));
  }).catch(notKeeping);
  // Changes to the kept reports, made one after the other in the order asked,
  // so a report removed just after it was offered stays removed.
  let stored = kept;
  function keep(act) {
    stored = stored.then(() => store('readwrite', act)).catch(notKeeping);
    return stored;
  }
  function written(path) {
    const name = path.slice('/reports/'.length);
    const report = { name, bytes: FS.readFile(path), written: Date.now() };
    show(report, false);
    keep((reports) => reports.put(report));
    headquarters.then((limits) => say(`${name} written: download it` +
                                      `${limits ? ' or send it to the group' : ''} from the reports`));
  }

  // The end: what the DOS prompt would show stays on the screen.
  function ended(status) {
    over = true;
    flush();
    document.getElementById('status').textContent = status;
    document.getElementById('ended').hidden = false;
    showFocus();
    keys.blur();
    document.getElementById('again').focus();
  }
  document.getElementById('again').addEventListener('click', () => location.reload());

  Module.page = { drawRows, wait, ended, withTexts, headquarters };
  Module.preRun = [() => {
    // The write path's last step: the finished report is renamed into place.
    const rename = FS.rename;
    FS.rename = function (from, to) {
      rename.call(FS, from, to);
      if (!to.startsWith('/reports/')) return;
      // The report is in place whatever the page makes of it.
      try {
        written(to);
      } catch (error) {
        console.error(`${to} cannot be offered: ${error}`);
      }
    };
  }];

  // For the tests: the frame on the canvas and whether typed keys wait.
  window.kestrion = {
    presented() {
      flush();
      const at = Module._web_presented();
      return Array.from(HEAPU8.subarray(at, at + Module._web_presented_length()));
    },
    keysPending: () => Module._web_keys_pending() !== 0,
    pasteLeft: () => Module._web_paste_left(),
    reportsKept: () => kept.then(() => true),
    // Every change to the kept reports asked so far is in IndexedDB.
    reportsStored: () => kept.then(() => stored).then(() => true),
  };
  showFocus();
})();
