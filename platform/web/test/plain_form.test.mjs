// The plain form (index.html?plain), filled by the keyboard alone: its
// report is the one the program writes for the same answers, its fields
// say the form's labels and rooms, and what a field does not take is
// refused with a message tied to that field.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { download, expectedRun, openPage } from './page_session.mjs';

// Answers for a division's questions, each within its room; two capitals
// for the abbreviation.
function answersFor(questions, name) {
  return questions.map(({ room }, i) =>
    (room === 2 ? name.slice(0, 2).toUpperCase() : `Answer ${i + 1} of ${name}`).slice(0, room));
}

// The same answers on the program's screen: down to the division, each
// answer and Enter, Enter past the closing screen.
function keyScript(division, answers) {
  const steps = [];
  for (let i = 0; i < division; ++i) steps.push('key ArrowDown');
  steps.push('key Enter');
  for (const answer of answers) {
    if (answer !== '') steps.push(`text ${answer}`);
    steps.push('key Enter');
  }
  steps.push('key Enter');
  return steps.join('\n') + '\n';
}

async function questionsShown(page) {
  return page.$$eval('#plain-fields input', (inputs) => inputs.map((input) => ({
    label: document.querySelector(`label[for="${input.id}"]`).textContent,
    room: input.maxLength,
    describedBy: input.getAttribute('aria-describedby'),
  })));
}

const kParts = {
  Artist: ['General Information', 'Vouchers / BBS References', 'Artist Information'],
  Courier: ['General Information', 'Vouchers / BBS References', 'Courier Information'],
};

for (const [division, name, abbreviation, report] of [[0, 'Artist', 'AR', 'AR-ART.APP'],
                                                      [5, 'Courier', 'CO', 'CO-COUR.APP']]) {
  test(`the plain form filed by keyboard for ${name} writes the program's report`, async () => {
    const session = await openPage({ search: '?plain' });
    const { page } = session;
    try {
      assert.equal(await page.evaluate(() => document.activeElement === document.body), true,
                   'no focus taken at load');
      await page.keyboard.press('Tab');
      assert.equal(await page.evaluate(() => document.activeElement.id), 'plain-division');
      for (let i = 0; i < division; ++i) await page.keyboard.press('ArrowDown');
      await page.waitForFunction((d) => document.getElementById('plain-division').value === String(d),
                                 {}, division);
      const questions = await questionsShown(page);
      // The form's parts, each a fieldset named by its heading.
      assert.deepEqual(await page.$$eval('#plain-fields fieldset > legend', (all) => all.map((l) => l.textContent)),
                       kParts[name]);
      assert.equal(questions[0].label, 'Real Name:');
      assert.equal(questions[0].room, 40);
      assert.equal(questions[1].label, 'Two Digit Abbr:');
      assert.equal(questions[1].room, 2);
      const answers = answersFor(questions, name);
      assert.equal(answers[1], abbreviation);
      for (const answer of answers) {
        await page.keyboard.press('Tab');
        await page.keyboard.type(answer);
      }
      const lastField = await page.evaluate(() => document.activeElement.id);
      await page.keyboard.press('Enter');
      await page.waitForSelector(`#reports a[download="${report}"]`);
      assert.equal(await page.evaluate(() => document.activeElement.id), lastField, 'the focus kept');
      const expected = await expectedRun(keyScript(division, answers));
      assert.ok(expected.files.has(report), `the program wrote ${report}`);
      assert.deepEqual(await download(session, report), expected.files.get(report));
      await page.waitForFunction(() => document.getElementById('plain-outcome').textContent !== '');
      const outcome = await page.$eval('#plain-outcome', (p) => p.textContent);
      assert.match(outcome, new RegExp(report));
      assert.match(outcome, /download it from the reports and send it to the group/);
      // Removed, by a button that names its report: the focus stays in the list.
      const remove = await page.$('#reports li button');
      assert.equal(await remove.evaluate((button) => button.getAttribute('aria-label')), `Remove ${report}`);
      await remove.focus();
      await page.keyboard.press('Enter');
      await page.waitForSelector('#reports li', { hidden: true });
      assert.equal(await page.evaluate(() => document.activeElement.id), 'reports-heading');
      assert.deepEqual(session.errors, []);
    } finally {
      await session.close();
    }
  });
}

test('a field keeps only what the line editor takes, and says so beside it', async () => {
  const session = await openPage({ search: '?plain' });
  const { page } = session;
  try {
    await page.keyboard.press('Tab');
    await page.keyboard.press('Tab');
    await page.keyboard.type('Zo\u00eb ~Q');
    const field = await page.$eval('#plain-answer-0', (input) => ({
      value: input.value,
      invalid: input.getAttribute('aria-invalid'),
      message: document.getElementById(input.getAttribute('aria-describedby').split(' ')[1]).textContent,
    }));
    assert.equal(field.value, 'Zo Q');
    assert.equal(field.invalid, 'true');
    assert.match(field.message, /\u00eb/);
    await page.keyboard.press('Tab');
    await page.keyboard.type('ABC');
    assert.equal(await page.$eval('#plain-answer-1', (input) => input.value), 'AB');
  } finally {
    await session.close();
  }
});

test('the plain form moves nothing as it is made on a phone, and says what it needs without scripts', async () => {
  const session = await openPage({
    search: '?plain', viewport: { width: 360, height: 640 },
    prepare: () => {
      window.shifted = 0;
      new PerformanceObserver((list) => {
        for (const shift of list.getEntries()) if (!shift.hadRecentInput) window.shifted += shift.value;
      }).observe({ type: 'layout-shift', buffered: true });
    },
  });
  const { page } = session;
  try {
    await new Promise((resolve) => setTimeout(resolve, 500));
    const shifted = await page.evaluate(() => window.shifted);
    assert.ok(shifted < 0.1, `layout shift ${shifted}`);
    assert.match(await page.$eval('noscript', (element) => element.textContent), /JavaScript/);
  } finally {
    await session.close();
  }
});
