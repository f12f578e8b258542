// The plain form (index.html?plain): the division chosen from a list, each
// of its questions a labelled field with the form's own words, its room
// and only the characters the line editor takes; the report written by the
// program's own writer and offered as the page offers every report. For a
// screen reader, the keyboard alone, and a screen too small for the picture.
'use strict';

(function () {
  if (!new URLSearchParams(location.search).has('plain')) return;
  const section = document.getElementById('plain');
  const form = document.getElementById('plain-form');
  const choice = document.getElementById('plain-division');
  const fields = document.getElementById('plain-fields');
  const outcome = document.getElementById('plain-outcome');
  document.body.classList.add('plain');
  document.getElementById('screen-area').hidden = true;
  document.getElementById('plain-link').hidden = true;
  document.getElementById('scaling').parentElement.hidden = true;  // no picture to scale
  section.hidden = false;

  const text = (at) => Module.UTF8ToString(at);

  // Keeps what the line editor takes, up to the room; says in the field's
  // own message what it left out.
  function filter(input, message) {
    const left = [];
    const kept = [...input.value].filter((c) => {
      const takes = Module._web_field_takes(c.codePointAt(0)) !== 0;
      if (!takes) left.push(c);
      return takes;
    }).join('').slice(0, input.maxLength);
    if (kept !== input.value) input.value = kept;
    // The message names every character left out while the field holds
    // what was typed with them.
    input.leftOut = kept === '' ? [] : [...(input.leftOut || []), ...left];
    message.textContent = input.leftOut.length > 0
      ? `Not taken by this field: ${input.leftOut.join(' ')}` : '';
    input.setAttribute('aria-invalid', input.leftOut.length > 0 ? 'true' : 'false');
  }

  // The division's questions in the form's order, in the parts the form
  // and the report put them in, each under its heading.
  function build() {
    const division = Number(choice.value);
    const made = [];
    let part = null;
    let lastLabel = '';
    for (let q = 0; q < Module._web_question_count(division); ++q) {
      const room = Module._web_question_room(division, q);
      const own = text(Module._web_question_label(division, q));
      const label = own !== '' ? own : `${lastLabel} (continued)`;
      lastLabel = own !== '' ? own : lastLabel;
      const id = `plain-answer-${q}`;
      const row = document.createElement('div');
      row.className = 'plain-field';
      const labelElement = document.createElement('label');
      labelElement.htmlFor = id;
      labelElement.textContent = label;
      const roomText = document.createElement('span');
      roomText.className = 'room';
      roomText.id = `${id}-room`;
      roomText.textContent = `up to ${room} characters`;
      const input = document.createElement('input');
      input.type = 'text';
      input.id = id;
      input.maxLength = room;
      input.size = Math.min(room, 60);
      input.autocomplete = 'off';
      input.spellcheck = false;
      const message = document.createElement('span');
      message.className = 'error';
      message.id = `${id}-error`;
      message.setAttribute('aria-live', 'polite');
      input.setAttribute('aria-describedby', `${roomText.id} ${message.id}`);
      input.addEventListener('input', () => filter(input, message));
      row.append(labelElement, input, roomText, message);
      const heading = text(Module._web_question_heading(division, q));
      if (!part || part.dataset.heading !== heading) {
        part = document.createElement('fieldset');
        part.className = 'plain-part';
        part.dataset.heading = heading;
        const legend = document.createElement('legend');
        legend.textContent = heading;
        part.append(legend);
        made.push(part);
      }
      part.append(row);
    }
    fields.replaceChildren(...made);
  }

  form.addEventListener('submit', (event) => {
    event.preventDefault();
    const division = Number(choice.value);
    const answers = [...fields.querySelectorAll('input')].map((input) => input.value + '\n').join('');
    const status = Module.page.withTexts([answers], (at) => Module._web_file_plain(division, at));
    if (status !== 0) {
      outcome.textContent = `The report could not be written (status ${status}).`;
      return;
    }
    const name = text(Module._web_filed_name());
    Module.page.headquarters.then((limits) => {
      outcome.textContent = `Your application has been written to the file ${name}: download it ` +
        (limits ? 'from the reports, or send it to the group there with "Send to the group".'
                : 'from the reports and send it to the group.');
    });
  });
  choice.addEventListener('change', () => {
    outcome.textContent = '';
    build();
  });

  const ready = Module.onRuntimeInitialized;
  Module.onRuntimeInitialized = () => {
    if (ready) ready();
    for (let d = 0; d < Module._web_division_count(); ++d) {
      const option = document.createElement('option');
      option.value = String(d);
      option.textContent = `${d + 1} ${text(Module._web_division_name(d))}`;
      choice.append(option);
    }
    build();
    form.dataset.ready = 'yes';
    document.body.classList.add('plain-ready');
  };
})();
