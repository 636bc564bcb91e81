# What a Python user writes for velmora-render's pictures: numpy samples the
# relation at every pixel through velmora's window mapping, Pillow writes the
# one-bit PNG. Used by bench_render_numpy, which times it beside ours and
# checks that the two pictures agree pixel for pixel.
#
#   numpy_render.py render OUT.png WIDTH HEIGHT 'np.sin(x*y) > np.cos(x)'
#   numpy_render.py compare A.png B.png      # prints the pixels that differ
import sys

import numpy as np
from PIL import Image


def window_values(first, end, count):
    # Pixel i is first + i * step, capped at end, and the last pixel is end.
    last = count - 1
    if last <= 0:
        return np.array([first])
    step = (end - first) / last
    values = first + np.arange(count, dtype=np.float64) * step
    values = np.minimum(values, end) if first < end else np.maximum(values, end)
    values[-1] = end
    return values


def render(out, width, height, relation, area=(-10.0, -7.5, 10.0, 7.5)):
    x_min, y_min, x_max, y_max = area
    x = window_values(x_min, x_max, width)[np.newaxis, :]
    y = window_values(y_max, y_min, height)[:, np.newaxis]  # row 0 at the top
    holds = eval(relation, {"np": np, "special": special_functions()}, {"x": x, "y": y})
    cols = np.arange(width)[np.newaxis, :]
    rows = np.arange(height)[:, np.newaxis]
    checkerboard = (cols + rows) % 2 == 0
    dots = (cols % 4 == 0) & (rows % 4 == 0)
    pixels = np.where(holds, checkerboard, dots)
    Image.frombytes("1", (width, height), np.packbits(pixels, axis=1).tobytes()).save(out)


def special_functions():
    try:
        import scipy.special
        return scipy.special
    except ImportError:
        return None


def lit(path):
    return np.asarray(Image.open(path).convert("L")) > 0


if __name__ == "__main__":
    if sys.argv[1] == "render":
        render(sys.argv[2], int(sys.argv[3]), int(sys.argv[4]), sys.argv[5])
    else:
        a, b = lit(sys.argv[2]), lit(sys.argv[3])
        print(int(np.count_nonzero(a != b)) if a.shape == b.shape else -1)
