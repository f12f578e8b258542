// kestrion-hq for the browser tests: a server on a free port and
// applications sent to it as the page sends them.
import assert from 'node:assert/strict';
import { spawn, execFileSync } from 'node:child_process';
import { createInterface } from 'node:readline';

const hq = process.env.KESTRION_HQ;

// A sample report of `division` (its number) with `handle` put in.
export function sampleReport(division, handle) {
  return execFileSync(process.env.KESTRION_HQ_SAMPLE_REPORT, [String(division), handle]);
}

// kestrion-hq serve on a free port: the process and its address.
export async function startServer(data, args = []) {
  const server = spawn(hq, ['serve', '--data', data, '--listen', '127.0.0.1:0', '--rate', '0', ...args],
    { stdio: ['ignore', 'pipe', 'inherit'] });
  const lines = createInterface({ input: server.stdout });
  const url = await new Promise((resolve, reject) => {
    lines.on('line', (line) => {
      const at = line.indexOf('http://');
      if (at >= 0) resolve(line.slice(at).replace(/\/$/, ''));
    });
    server.on('exit', () => reject(new Error('the server ended')));
  });
  return { server, url };
}

// Sends an application (with `works`, [name, bytes] pairs, as a form); the
// intake's answer.
export async function submit(url, division, handle, works = [], report = sampleReport(division, handle)) {
  let response;
  if (works.length === 0) {
    response = await fetch(`${url}/api/applications`, {
      method: 'POST', headers: { 'Content-Type': 'text/plain; charset=IBM437' }, body: report,
    });
  } else {
    const form = new FormData();
    form.append('report', new Blob([report]), 'report.app');
    for (const [name, bytes] of works) form.append('works', new Blob([bytes]), name);
    response = await fetch(`${url}/api/applications`, { method: 'POST', body: form });
  }
  const answer = await response.text();
  assert.equal(response.status, 201, answer);
  return JSON.parse(answer);
}
