// The page served from the loopback and the system's Chromium driven
// headless through puppeteer-core, for the page's tests and benchmarks.
import { createServer } from 'node:http';
import { readFile, mkdir, mkdtemp, rm, writeFile } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { join, extname, normalize, resolve } from 'node:path';
import { execFileSync } from 'node:child_process';
import { createRequire } from 'node:module';
import { fileURLToPath } from 'node:url';

// puppeteer-core as npm installed it for the build (KESTRION_HARNESS), or beside this file.
const here = fileURLToPath(new URL('.', import.meta.url));
const harness = createRequire(join(resolve(process.env.KESTRION_HARNESS || here), 'x'));
const puppeteer = harness('puppeteer-core');

// What axe-core finds wrong on the page as it is now: one line a rule
// broken, with the elements that break it.
export async function axeViolations(page) {
  const { AxePuppeteer } = harness('@axe-core/puppeteer');
  const { violations } = await new AxePuppeteer(page).analyze();
  return violations.map((rule) => `${rule.id}: ${rule.nodes.map((node) => node.target.join(' ')).join(', ')}`);
}

const kTypes = { '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm',
  '.json': 'application/json' };

// Serves the files of `folder` on 127.0.0.1; resolves to the server and its address.
export async function servePage(folder) {
  const server = createServer(async (request, response) => {
    const path = new URL(request.url, 'http://loopback').pathname;
    const name = normalize(path === '/' ? '/index.html' : path);
    try {
      const body = await readFile(join(folder, name));
      response.writeHead(200, { 'Content-Type': kTypes[extname(name)] || 'application/octet-stream' });
      response.end(body);
    } catch {
      response.writeHead(404);
      response.end();
    }
  });
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  return { server, url: `http://127.0.0.1:${server.address().port}/` };
}

// The Chromium on PATH (or in KESTRION_CHROMIUM).
function chromiumPath() {
  if (process.env.KESTRION_CHROMIUM) return process.env.KESTRION_CHROMIUM;
  return execFileSync('sh', ['-c', 'command -v chromium || command -v chromium-browser'])
    .toString().trim();
}

// A headless Chromium with a profile of its own, removed on close; with
// `blockSiteData` the profile lets no site keep data (cookies, storage,
// IndexedDB), as the browser's own setting does.
export async function launchBrowser({ blockSiteData = false } = {}) {
  const profile = await mkdtemp(join(tmpdir(), 'kestrion-chromium-'));
  if (blockSiteData) {
    await mkdir(join(profile, 'Default'));
    await writeFile(join(profile, 'Default', 'Preferences'),
                    JSON.stringify({ profile: { default_content_setting_values: { cookies: 2 } } }));
  }
  const args = ['--headless', '--disable-gpu', '--disable-quic', '--no-first-run',
    '--disable-background-networking', '--disable-component-update', '--disable-sync',
    `--user-data-dir=${profile}`];
  // Chromium's sandbox does not start as root; users are not root.
  if (process.getuid?.() === 0) args.push('--no-sandbox');
  const browser = await puppeteer.launch({
    executablePath: chromiumPath(), headless: true, args, ignoreDefaultArgs: ['--headless=new'],
    protocolTimeout: 120_000,
  });
  const close = browser.close.bind(browser);
  browser.close = async () => {
    await close();
    await rm(profile, { recursive: true, force: true });
  };
  return { browser, profile };
}
