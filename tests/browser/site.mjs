// A folder served as a web build needs it (tests/browser/serve.py: the
// isolation headers threads ask for), on a free loopback port.
import { spawn } from 'node:child_process';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

const here = path.dirname(fileURLToPath(import.meta.url));

// Resolves to { url, close() } once the server listens.
export function serveSite(dir) {
  return new Promise((resolve, reject) => {
    const server = spawn('python3', [path.join(here, 'serve.py'), dir, '--port', '0'], {
      stdio: ['ignore', 'pipe', 'inherit'],
    });
    let out = '';
    server.on('error', reject);
    server.on('exit', (code) => reject(new Error(`serve.py ended (exit ${code}): ${out}`)));
    server.stdout.on('data', (chunk) => {
      out += chunk;
      const m = out.match(/serving (http:\/\/\S+)/);
      if (m) resolve({ url: m[1], close: () => server.kill() });
    });
  });
}
