"""Where a picture lies on the screen, to a fraction of a pixel: the origin at which numpy's
picture of the image, resampled linearly by scipy at the zoom, best matches the screen."""
import numpy as np
from scipy.ndimage import map_coordinates


def fitted_origin(shot, picture, zoom, guess, area, zoom_y=None):
    """The screen point where the top-left corner of the image's first pixel lies (pixel i
    covering [origin + i zoom, origin + (i + 1) zoom) across, rows by zoom_y when the pixels are
    not square), to a fiftieth of a pixel: the origin near the guess (within two pixels) at which
    `picture` (rows, columns of grey levels) resampled at the zoom best matches the screen's
    grey over `area` (left, top, width, height). Pixels the resampling misses by more than 24
    grey levels at the first fit (outlines, texts, lines drawn over the picture) are left out of
    the second."""
    zoom_y = zoom if zoom_y is None else zoom_y
    left, top, width, height = area
    grey = np.asarray(shot[top:top + height, left:left + width], float)
    grey = grey.mean(axis=2) if grey.ndim == 3 else grey
    xs = np.arange(left, left + width, 2, dtype=float) + 0.5
    ys = np.arange(top, top + height, 2, dtype=float) + 0.5
    grey = grey[::2, ::2]
    picture = np.asarray(picture, float)
    rows, columns = picture.shape
    # The linear resampling is one along the rows and one along the columns: the columns' part
    # depends on the origin across alone, and is made once for each of a search's columns.
    across = {}

    def weights(coordinates, size):
        """The lower neighbours, their weights and the upper neighbours of linear resampling at
        the coordinates, the edge values held beyond the edges (scipy's mode "nearest")."""
        clamped = np.clip(coordinates, 0, size - 1)
        low = np.minimum(np.floor(clamped).astype(int), max(size - 2, 0))
        return low, clamped - low, np.minimum(low + 1, size - 1)

    def columns_at(ox):
        if ox not in across:
            u = (xs - ox) / zoom - 0.5
            low, share, high = weights(u, columns)
            across[ox] = (picture[:, low] * (1 - share) + picture[:, high] * share,
                          (u >= 0) & (u <= columns - 1))
        return across[ox]

    def model(ox, oy):
        part, inside_across = columns_at(ox)
        v = (ys - oy) / zoom_y - 0.5
        low, share, high = weights(v, rows)
        values = part[low] * (1 - share)[:, None] + part[high] * share[:, None]
        inside = ((v >= 0) & (v <= rows - 1))[:, None] & inside_across[None, :]
        return values, inside

    def search(centre, reach, step, use):
        best = None
        for dy in np.arange(-reach, reach + step / 2, step):
            for dx in np.arange(-reach, reach + step / 2, step):
                values, inside = model(centre[0] + dx, centre[1] + dy)
                keep = inside & use
                cost = np.mean((values[keep] - grey[keep]) ** 2) if keep.sum() > 500 else np.inf
                if best is None or cost < best[0]:
                    best = (cost, (centre[0] + dx, centre[1] + dy))
        return best[1]
    everything = np.ones(grey.shape, dtype=bool)
    first = search(search(guess, 2.0, 0.25, everything), 0.25, 0.05, everything)
    values, _ = model(*first)
    clean = np.abs(values - grey) <= 24
    return search(search(first, 0.5, 0.1, clean), 0.1, 0.02, clean)
