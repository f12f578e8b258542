// The text mirror for screen readers: the screen's text, read out politely
// when a screen changes and never for a shimmer frame, and the field the
// cursor moves to, announced with its label.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { readFile } from 'node:fs/promises';
import { openPage, typeScript } from './page_session.mjs';

const kMenu = ['APPLY FOR ARTiST DiViSiON', 'APPLY FOR CODERS DiViSiON', 'APPLY FOR MUSiC DiViSiON',
  'APPLY FOR LiT DiViSiON', 'APPLY FOR DiSTRiBUTiON', 'APPLY FOR COURiER',
  'EXiT APPLiCATiON GENERATOR', 'Use \u2191 and \u2193 to Move / Enter Select'];
const kArtistForm = ['Artist  Division', 'Real Name:', 'Two Digit Abbr:', 'Handle(s):', 'Street Address:',
  'City/State/Zip/Country:', 'List Atleast 3 People Who Will Vouch For You:',
  'How Many VGA Screens Can You Do Per Month?:'];

const mirrorHolds = (page, texts) => page.waitForFunction(
  (all) => all.every((text) => document.getElementById('mirror').textContent.includes(text)), {}, texts);
const fieldTold = (page, told) => page.waitForFunction(
  (text) => document.getElementById('field-mirror').textContent === text, {}, told);

// Counts the changes made to the mirror from now on.
async function countChanges(page) {
  await page.evaluate(() => {
    window.mirrorChanges = 0;
    new MutationObserver((changes) => { window.mirrorChanges += changes.length; })
      .observe(document.getElementById('mirror'), { childList: true, characterData: true, subtree: true });
  });
  return () => page.evaluate(() => window.mirrorChanges);
}

test('the mirror holds the menu\'s labels, read politely, and the shimmer changes nothing', async () => {
  const session = await openPage();
  const { page } = session;
  try {
    assert.deepEqual(await page.$$eval('[aria-live]', (all) => all.map((e) => [e.id, e.ariaLive])),
                     [['mirror', 'polite'], ['field-mirror', 'polite'], ['said', 'polite']]);
    await mirrorHolds(page, kMenu);
    const changes = await countChanges(page);
    // The highlighted entry shimmers all the while.
    await new Promise((resolve) => setTimeout(resolve, 2000));
    assert.equal(await changes(), 0);
    // The art is there for the text, not for the reading.
    assert.ok(await page.$$eval('#mirror span[aria-hidden="true"]',
                                (art) => art.length > 0 && art.every((span) => /^[\u2500-\u25A0]+$/.test(span.textContent))));
    assert.deepEqual(session.errors, []);
  } finally {
    await session.close();
  }
});

test('the mirror holds a form\'s labels, and each field is told with its label as the cursor reaches it', async () => {
  const session = await openPage();
  const { page } = session;
  try {
    await typeScript(page, 'key Enter\n');
    await mirrorHolds(page, kArtistForm);
    await fieldTold(page, 'Real Name: empty, room for 40 characters');
    const changes = await countChanges(page);
    await typeScript(page, 'text Jane Doe\nkey Enter\n');
    await fieldTold(page, 'Two Digit Abbr: empty, room for 2 characters');
    await typeScript(page, 'text JD\nkey Enter\n');
    await fieldTold(page, 'Handle(s): empty, room for 61 characters');
    // Through the rest of the general block to the references' second line,
    // whose label is the row above's.
    await typeScript(page, `text Pixel\nkey Enter\n${'key Enter\n'.repeat(5)}`);
    await fieldTold(page, 'List Atleast 3 People Who Will Vouch For You: empty, room for 26 characters');
    await typeScript(page, 'text Ann, Bo\nkey Enter\n');
    await fieldTold(page, 'List Atleast 3 People Who Will Vouch For You: (continued) empty, room for 72 characters');
    await typeScript(page, 'key Enter\n');
    await fieldTold(page,
      'List Atleast 3 Boards You Are Valadated On With Above Regular User Access: empty, room for 72 characters');
    await typeScript(page, 'key Enter\n');
    await fieldTold(page,
      'List Atleast 3 Boards You Are Valadated On With Above Regular User Access: (continued) empty, room for 72 characters');
    assert.equal(await changes(), 0, 'typing in the form is no new screen');
    assert.deepEqual(session.errors, []);
  } finally {
    await session.close();
  }
});

test('the end is a new screen: the credit in the mirror', async () => {
  const session = await openPage();
  const { page } = session;
  try {
    await mirrorHolds(page, kMenu);
    await typeScript(page, 'key ArrowUp\nkey Enter\n');
    await page.waitForSelector('#ended:not([hidden])');
    await page.waitForFunction(() => !document.getElementById('mirror').textContent.includes('APPLY FOR'));
    assert.match(await page.$eval('#mirror', (mirror) => mirror.textContent), /kESTRiON/);
  } finally {
    await session.close();
  }
});

const kEntries = ['APPLY FOR ARTiST DiViSiON', 'APPLY FOR CODERS DiViSiON', 'APPLY FOR MUSiC DiViSiON',
  'APPLY FOR LiT DiViSiON', 'APPLY FOR DiSTRiBUTiON', 'APPLY FOR COURiER', 'EXiT APPLiCATiON GENERATOR'];

// The text of each live region as the browser's accessibility tree has it.
async function liveTexts(page) {
  const tree = await page.accessibility.snapshot({ interestingOnly: false });
  const found = [];
  const text = (node) => (node.role === 'StaticText' ? node.name : '') +
    (node.children || []).map(text).join('');
  (function walk(node) {
    if (node.live) found.push(text(node));
    else for (const child of node.children || []) walk(child);
  })(tree);
  return found;
}

test('each Down on the menu tells the highlighted entry and its place', async () => {
  const session = await openPage();
  const { page } = session;
  try {
    await mirrorHolds(page, kMenu);
    await fieldTold(page, `${kEntries[0]}, 1 of 7`);
    for (let down = 1; down <= 7; ++down) {
      await typeScript(page, 'key ArrowDown\n');
      const told = `${kEntries[down % 7]}, ${(down % 7) + 1} of 7`;
      await fieldTold(page, told);
      const live = await page.$eval('#field-mirror', (region) => region.getAttribute('aria-live'));
      assert.equal(live, 'polite');
    }
    assert.deepEqual(session.errors, []);
  } finally {
    await session.close();
  }
});

test('a field tells what it holds and its room left, and a refused or overwriting key is told', async () => {
  const session = await openPage();
  const { page } = session;
  const saidHolds = (text) => page.waitForFunction(
    (expected) => document.getElementById('said').textContent === expected, {}, text);
  try {
    await typeScript(page, 'key Enter\n');
    await fieldTold(page, 'Real Name: empty, room for 40 characters');
    // The screen's text reads no placeholders.
    assert.doesNotMatch(await page.$eval('#mirror', (mirror) => mirror.textContent), /::/);
    await typeScript(page, 'text Jane\n');
    await fieldTold(page, 'Real Name: Jane, room for 36 more characters');
    await page.keyboard.type('~');
    await saidHolds('~ is not taken');
    // A character from a soft keyboard or an input method, typed as a paste.
    await page.keyboard.sendCharacter('\u00e9');
    await saidHolds('\u00e9 is not taken');
    await typeScript(page, 'key Enter\ntext JD\n');
    await fieldTold(page, 'Two Digit Abbr: JD, room for 0 more characters');
    await page.keyboard.type('X');
    await saidHolds('the field is full: the last letter was replaced');
    const live = await liveTexts(page);
    assert.ok(live.includes('the field is full: the last letter was replaced'), JSON.stringify(live));
    assert.deepEqual(session.errors, []);
  } finally {
    await session.close();
  }
});

test('the closing screen is told once, whole, and the report\'s arrival is told', async () => {
  const keys = await readFile(new URL('courier.keys', import.meta.url), 'utf8');
  const session = await openPage();
  const { page } = session;
  try {
    // All but the last Enter, which leaves the closing screen.
    await typeScript(page, keys.slice(0, keys.trimEnd().lastIndexOf('\n') + 1));
    await page.waitForSelector('#reports a[download="SC-COUR.APP"]');
    const changes = await countChanges(page);
    await mirrorHolds(page, ['Application Written', 'SC-COUR.APP', 'The Crimson Obelisk']);
    await new Promise((resolve) => setTimeout(resolve, 1500));
    assert.equal(await changes(), 1, 'told once');
    assert.equal(await page.$eval('#said', (said) => said.textContent),
                 'SC-COUR.APP written: download it from the reports');
    assert.deepEqual(session.errors, []);
  } finally {
    await session.close();
  }
});
