// The game's frames in the page, counted and caught: each browser frame of `?speed=1` is one tick,
// as each frame of a headless desktop run is, so frame N of a seeded game is the same picture on both.
// Page code (for open's `before`): counts the animation frames the page runs, copies the canvas
// right after each frame of `wanted` has drawn (the drawing buffer is still whole in that task),
// into window.threeboardsFrames, and runs no frame after the last one, so the game stays there.
export function catchFrames(wanted) {
  const code = (wanted) => {
    const last = Math.max(...wanted);
    const request = window.requestAnimationFrame.bind(window);
    let count = 0;
    window.threeboardsFrames = {};
    window.requestAnimationFrame = (callback) => request((time) => {
      if (count >= last) return;
      callback(time);
      count += 1;
      if (wanted.includes(count)) window.threeboardsFrames[count] = document.getElementById('canvas').toDataURL('image/png');
    });
  };
  return `(${code})(${JSON.stringify(wanted)})`;
}

// Waits until the page has caught frame `frame`; its PNG as a data address.
export async function caughtFrame(page, frame, seconds = 60) {
  await page.waitForFunction((n) => window.threeboardsFrames && window.threeboardsFrames[n], { timeout: seconds * 1000, polling: 100 }, frame);
  return page.evaluate((n) => window.threeboardsFrames[n], frame);
}

// The red, green, blue and alpha of a PNG (a data address), decoded by the browser with no colour
// conversion: { width, height, data }.
export async function decodePng(browser, dataUrl) {
  const page = await browser.newPage();
  try {
    const { width, height, base64 } = await page.evaluate(async (address) => {
      const blob = await (await fetch(address)).blob();
      const bitmap = await createImageBitmap(blob, { colorSpaceConversion: 'none', premultiplyAlpha: 'none' });
      const canvas = new OffscreenCanvas(bitmap.width, bitmap.height);
      const context = canvas.getContext('2d');
      context.drawImage(bitmap, 0, 0);
      const bytes = context.getImageData(0, 0, bitmap.width, bitmap.height).data;
      let text = '';
      for (let i = 0; i < bytes.length; i += 0x8000) text += String.fromCharCode(...bytes.subarray(i, i + 0x8000));
      return { width: bitmap.width, height: bitmap.height, base64: btoa(text) };
    }, dataUrl);
    return { width, height, data: Buffer.from(base64, 'base64') };
  } finally {
    await page.close();
  }
}

// Whether pixel (x, y) of `image` lies within `tolerance` of the colours `other` has within one
// pixel of it, channel by channel (an edge may move by a pixel; a flat area must match).
function withinNeighbourhood(image, other, x, y, tolerance) {
  const { width, height } = image;
  const at = (y * width + x) * 4;
  if ([0, 1, 2].every((k) => Math.abs(image.data[at + k] - other.data[at + k]) <= tolerance)) return true;
  for (let k = 0; k < 3; ++k) {
    const mine = image.data[at + k];
    let low = 255, high = 0;
    for (let ny = Math.max(0, y - 1); ny <= Math.min(height - 1, y + 1); ++ny) {
      for (let nx = Math.max(0, x - 1); nx <= Math.min(width - 1, x + 1); ++nx) {
        const theirs = other.data[(ny * width + nx) * 4 + k];
        low = Math.min(low, theirs);
        high = Math.max(high, theirs);
      }
    }
    if (mine + tolerance < low || mine > high + tolerance) return false;
  }
  return true;
}

// The pixels where two pictures of one size differ by more than an edge moved by one pixel, each
// checked against the other's neighbourhood both ways (so a thin line left out shows too): their
// count and a mask of them (one byte a pixel).
export function offPixels(a, b, tolerance) {
  if (a.width !== b.width || a.height !== b.height) throw new Error(`sizes differ: ${a.width}x${a.height} and ${b.width}x${b.height}`);
  const mask = new Uint8Array(a.width * a.height);
  let count = 0;
  for (let y = 0; y < a.height; ++y) {
    for (let x = 0; x < a.width; ++x) {
      if (withinNeighbourhood(a, b, x, y, tolerance) && withinNeighbourhood(b, a, x, y, tolerance)) continue;
      count += 1;
      mask[y * a.width + x] = 1;
    }
  }
  return { count, mask };
}

// The off pixels of `mask` that lie in a patch (all eight neighbours off too: more than an edge),
// their count and the box around them.
export function patches(mask, width, height) {
  const found = { count: 0, left: width, top: height, right: -1, bottom: -1 };
  for (let y = 1; y < height - 1; ++y) {
    for (let x = 1; x < width - 1; ++x) {
      let all = true;
      for (let dy = -1; dy <= 1 && all; ++dy)
        for (let dx = -1; dx <= 1 && all; ++dx) all = mask[(y + dy) * width + x + dx] === 1;
      if (!all) continue;
      found.count += 1;
      found.left = Math.min(found.left, x); found.top = Math.min(found.top, y);
      found.right = Math.max(found.right, x); found.bottom = Math.max(found.bottom, y);
    }
  }
  return found;
}
