// The text mirror for screen readers: the screen's text, read out politely
// when a screen changes and never for a shimmer frame, and the field the
// cursor moves to, announced with its label.
import { test } from 'node:test';
import assert from 'node:assert/strict';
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
                     [['mirror', 'polite'], ['field-mirror', 'polite']]);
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
