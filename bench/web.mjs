// The page's size and speed figures (bench/web.sh runs it): node bench/web.mjs PAGE_DIR
import { readFileSync, readdirSync, statSync } from "node:fs";
import { join } from "node:path";
import { gzipSync } from "node:zlib";
import { serve } from "../web/serve.mjs";
import { launch } from "../web/browser.mjs";

const dir = process.argv[2];
const gz = (file) => gzipSync(readFileSync(join(dir, file)), { level: 9 }).length;
const kib = (n) => `${(n / 1024).toFixed(1)} KiB`;
let status = 0;
function figure(label, value, shown, limit, unit) {
  const ok = value <= limit;
  if (!ok) status = 1;
  console.log(`${label.padEnd(52)}${shown.padStart(12)}  (target at most ${limit} ${unit})  ` +
    `${ok ? "ok" : "FAIL"}`);
}

function allFiles(d, prefix = "") {
  return readdirSync(join(d, prefix)).flatMap((f) => {
    const rel = join(prefix, f);
    return statSync(join(d, rel)).isDirectory() ? allFiles(d, rel) : [rel];
  });
}

for (const prog of ["potcore", "coilcalc"]) {
  const n = gz(`${prog}.wasm`) + gz(`${prog}.js`);
  figure(`${prog}: wasm + JavaScript, gzipped`, n / 1024, kib(n), 150, "KiB");
}
const xterm = gz("xterm.mjs") + gz("xterm.css");
console.log(`${"xterm.js and its style sheet, gzipped".padEnd(52)}${kib(xterm).padStart(12)}`);
const own = ["index.html", "program.html", "style.css", "terminal.js"].reduce((s, f) => s + gz(f), 0);
console.log(`${"the page's own files, gzipped".padEnd(52)}${kib(own).padStart(12)}`);
const fonts = allFiles(dir, "fonts").filter((f) => f.endsWith(".woff2")).reduce((s, f) => s + gz(f), 0);
console.log(`${"the font (WOFF2), gzipped".padEnd(52)}${kib(fonts).padStart(12)}`);
const whole = allFiles(dir).reduce((s, f) => s + gz(f), 0);
figure("the whole page, gzipped", whole / 1024, kib(whole), 300, "KiB");

const median = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];
const server = await serve(dir);
const base = `http://127.0.0.1:${server.address().port}/`;
const browser = await launch();
try {
  for (const prog of ["potcore", "coilcalc"]) {
    const times = [];
    for (let i = 0; i < 11; i++) {
      const page = await browser.newPage({ viewport: { width: 1000, height: 640 } });
      await page.goto(`${base}program.html?${prog}`);
      await page.waitForFunction(() => window.coilPage && window.coilPage.idle &&
        window.coilPage.writesPending === 0);
      times.push(await page.evaluate(() => window.coilPage.firstFrameMs));
      await page.close();
    }
    const t = median(times);
    figure(`${prog}: first frame after navigation (median of 11)`, t, `${t.toFixed(1)} ms`, 300,
      "ms");
  }
  // A key event dispatched to the terminal until the echo's write is parsed,
  // at coilcalc's number entry (median of 31 digits).
  const page = await browser.newPage({ viewport: { width: 1000, height: 640 } });
  await page.goto(`${base}program.html?coilcalc`);
  const idle = () => page.waitForFunction(() => window.coilPage.idle &&
    window.coilPage.writesPending === 0);
  await idle();
  for (const k of ["t", "f"]) {
    await page.keyboard.press(k);
    await idle();
  }
  const echoes = [];
  for (let i = 0; i < 31; i++) {
    echoes.push(await page.evaluate(() => new Promise((done) => {
      const textarea = document.querySelector(".xterm-helper-textarea");
      const t0 = performance.now();
      window.coilPage.onParsed = (t) => {
        window.coilPage.onParsed = null;
        done(t - t0);
      };
      textarea.dispatchEvent(new KeyboardEvent("keydown", { key: "1", code: "Digit1",
        keyCode: 49, bubbles: true }));
      textarea.dispatchEvent(new KeyboardEvent("keypress", { key: "1", charCode: 49,
        keyCode: 49, bubbles: true }));
    })));
    await idle();
  }
  const e = median(echoes);
  figure("coilcalc: key event to its echo parsed (median of 31)", e, `${e.toFixed(2)} ms`, 16,
    "ms");
  await page.close();
} finally {
  await browser.close();
  server.close();
}
process.exit(status);
