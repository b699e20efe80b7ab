"""Synthetic anatomy for the demo medium: numpy drawings of a torso, a head, a chest film and an
ultrasound sector. Edges are softened and the noise is a fine mottle, so that an image scaled by
two different bilinear scalers agrees away from its edges. Every drawing takes its random numbers
from the generator it is given, so a fixed seed draws the same pixels every time."""
import numpy as np
from scipy import ndimage


def grid(rows, cols):
    """Pixel centres as (y, x) arrays."""
    return np.mgrid[0:rows, 0:cols].astype(np.float32)


def ellipse(y, x, cy, cx, ry, rx, angle=0.0):
    """Mask of an ellipse with radii ry, rx about (cy, cx), turned by angle (radians)."""
    dy, dx = y - cy, x - cx
    if angle:
        c, s = np.cos(angle), np.sin(angle)
        dy, dx = c * dy - s * dx, s * dy + c * dx
    return (dy / ry) ** 2 + (dx / rx) ** 2 <= 1.0


def paint(image, cy, cx, ry, rx, value, angle=0.0, below=None):
    """Sets an ellipse of image to value (only where the image is below `below`, when given);
    works on the ellipse's bounding box only, which keeps the many small shapes cheap."""
    reach = max(ry, rx)
    top, left = max(int(cy - reach), 0), max(int(cx - reach), 0)
    bottom, right = min(int(cy + reach) + 2, image.shape[0]), min(int(cx + reach) + 2, image.shape[1])
    if top >= bottom or left >= right:
        return
    y, x = np.mgrid[top:bottom, left:right].astype(np.float32)
    mask = ellipse(y, x, cy, cx, ry, rx, angle)
    part = image[top:bottom, left:right]
    if below is not None:
        mask &= part < below
    part[mask] = value


def mottle(rng, shape, amplitude, grain):
    """Smooth noise of about the given amplitude whose grain is `grain` pixels."""
    noise = ndimage.gaussian_filter(rng.standard_normal(shape).astype(np.float32), grain)
    return noise * (amplitude / max(float(noise.std()), 1e-6))


# --- CT: an axial slice of the torso, from the lung apices (0) to the pelvis (1), in HU

CT_SIZE = 512


def ct_slice(rng, z):
    y, x = grid(CT_SIZE, CT_SIZE)
    hu = np.full((CT_SIZE, CT_SIZE), -1000.0, dtype=np.float32)
    # The table under the patient.
    hu[(y > 408) & (y < 418) & (np.abs(x - 256) < 230)] = 300
    width = 190 - 20 * np.sin(np.pi * z)  # the waist is narrower than chest and hips
    paint(hu, 262, 256, 132, width, -100)  # subcutaneous fat
    paint(hu, 262, 256, 120, width - 14, 40)  # muscle and organs
    if z < 0.5:
        for side in (-1, 1):
            paint(hu, 245, 256 + side * 78, 95 * (0.6 + 0.8 * min(z, 0.25)), 62, -860, side * 0.15)  # lungs
        # Vessels in the lungs.
        for _ in range(24):
            cy, cx = rng.uniform(170, 320), 256 + rng.choice((-1, 1)) * rng.uniform(40, 120)
            paint(hu, cy, cx, rng.uniform(2, 4), rng.uniform(2, 4), 30, below=-500)
        if z > 0.22:
            paint(hu, 238, 276, 58, 70, 45, 0.5)  # heart
        # Ribs around the chest wall.
        for t in np.linspace(0.15, np.pi - 0.15, 9):
            for side in (-1, 1):
                cx = 256 + side * (width - 22) * np.cos(t)
                cy = 262 - 110 * np.sin(t)
                paint(hu, cy, cx, 7, 9, 900)
    else:
        paint(hu, 240, 190, 78 * (1.1 - z), 82, 62, 0.3)  # liver
        if z < 0.7:
            paint(hu, 228, 330, 40, 34, 50, -0.4)  # spleen
            paint(hu, 196, 300, 26, 34, -900)  # air in the stomach
        if 0.55 < z < 0.85:
            for side in (-1, 1):
                paint(hu, 330, 256 + side * 68, 30, 20, 150, side * 0.35)  # kidneys
        if z > 0.8:
            for side in (-1, 1):
                paint(hu, 300, 256 + side * 105, 70, 22, 600, side * 0.6)  # iliac wings
        for _ in range(10):  # bowel loops with a little gas
            cy, cx = rng.uniform(200, 310), rng.uniform(210, 320)
            paint(hu, cy, cx, 9, 9, -700 if rng.uniform() < 0.3 else 20)
    # Spine with its canal, and the aorta in front of it.
    paint(hu, 330, 256, 26, 28, 1100)
    paint(hu, 330, 256, 20, 22, 300)
    paint(hu, 368, 256, 10, 11, 15)
    paint(hu, 292, 272, 13, 13, 220)
    hu = ndimage.gaussian_filter(hu, 1.2)
    return hu + mottle(rng, hu.shape, 8, 1.8) * np.where(hu > -800, 1.0, 0.25)


def ct_scout(rng):
    """A frontal projection of the same torso, head to pelvis, in HU-like values."""
    y, x = grid(CT_SIZE, CT_SIZE)
    value = np.full((CT_SIZE, CT_SIZE), -1000.0, dtype=np.float32)
    torso = (np.abs(x - 256) < 150 - 25 * np.sin(np.pi * (y - 40) / 440)) & (y > 40) & (y < 500)
    value[torso] = 150
    paint(value, 20, 256, 60, 48, 150)  # the neck running up out of the field
    for side in (-1, 1):
        paint(value, 170, 256 + side * 70, 115, 55, -450)  # lungs
        paint(value, 455, 256 + side * 85, 45, 55, 450)  # pelvis
    for k in range(10):  # ribs
        value[(np.abs(y - (90 + 24 * k) - 0.25 * np.abs(x - 256)) < 4) & (np.abs(x - 256) < 140)] = 350
    value[np.abs(x - 256) < 18] += 450  # spine
    paint(value, 215, 275, 55, 65, 120)  # heart shadow
    value = ndimage.gaussian_filter(value, 1.5)
    return value + mottle(rng, value.shape, 10, 2.0)


# --- MR: an axial slice of the head, from the vertex (0) down (1), in signal units

MR_SIZE = 256


def mr_slice(rng, z, t2):
    """A T2 (bright fluid) or T1 (dark fluid) weighted slice."""
    y, x = grid(MR_SIZE, MR_SIZE)
    signal = np.zeros((MR_SIZE, MR_SIZE), dtype=np.float32)
    scale = np.sqrt(max(1.0 - (0.85 - z) ** 2 * 1.2, 0.25))
    fluid, grey, white, fat = (1800, 1000, 750, 900) if t2 else (350, 700, 950, 1500)
    paint(signal, 128, 128, 108 * scale, 88 * scale, fat)  # scalp
    paint(signal, 128, 128, 100 * scale, 80 * scale, 80)  # skull
    paint(signal, 128, 128, 93 * scale, 73 * scale, fluid)  # CSF
    paint(signal, 128, 128, 89 * scale, 69 * scale, grey)
    paint(signal, 128, 128, 72 * scale, 54 * scale, white)
    if 0.3 < z < 0.8:
        for side in (-1, 1):  # lateral ventricles
            paint(signal, 118, 128 + side * 10, 28 * scale, 7, fluid, side * 0.2)
    signal[(np.abs(x - 128) < 1.5) & (signal > 500)] = fluid  # the midline fissure
    signal = ndimage.gaussian_filter(signal, 1.0)
    return np.clip(signal + mottle(rng, signal.shape, 18, 1.2) * (signal > 40), 0, None)


# --- CR: a chest film, portrait, in stored values of MONOCHROME1 (air high, bone low)

CR_COLUMNS, CR_ROWS = 2500, 3000


def cr_chest(rng):
    # Drawn at a fifth of the size and magnified: the film is smooth at that scale anyway.
    rows, cols = CR_ROWS // 5, CR_COLUMNS // 5
    y, x = grid(rows, cols)
    cx = cols / 2
    value = np.full((rows, cols), 3900.0, dtype=np.float32)
    body = (np.abs(x - cx) < 215 + 30 * np.clip((y - 120) / 200, 0, 1)) & (y > 40)
    value[body] = 2300
    paint(value, 30, cx, 70, 60, 2300)  # neck
    for side in (-1, 1):
        paint(value, 290, cx + side * 115, 190, 95, 3100)  # lungs
        paint(value, 105, cx + side * 110, 14, 95, 1500, side * -0.25)  # clavicles
        for k in range(9):  # ribs, bending down from the spine
            arc = 160 + 38 * k + 0.0025 * (x - cx) ** 2 - 0.1 * np.abs(x - cx)
            rib = (np.abs(y - arc) < 7) & (side * (x - cx) > 15) & (side * (x - cx) < 215)
            value[rib] = np.minimum(value[rib], 2000)
    paint(value, 340, cx + 30, 95, 110, 2100, 0.3)  # heart
    value[(np.abs(x - cx) < 22) & (y > 40)] = 1700  # spine
    paint(value, 520, cx - 60, 50, 150, 2300)  # the diaphragm domes
    paint(value, 530, cx + 70, 60, 140, 2300)
    value = ndimage.gaussian_filter(value, 2.0) + mottle(rng, value.shape, 25, 1.5)
    return ndimage.zoom(value, 5, order=1)[:CR_ROWS, :CR_COLUMNS]


# --- US: frames of an abdominal sector scan, RGB with a small colour box

US_COLUMNS, US_ROWS = 640, 480


def us_frames(rng, count):
    y, x = grid(US_ROWS, US_COLUMNS)
    apex_y, apex_x = -40.0, US_COLUMNS / 2
    radius = np.hypot(y - apex_y, x - apex_x)
    angle = np.arctan2(x - apex_x, y - apex_y)
    sector = (np.abs(angle) < 0.65) & (radius > 60) & (radius < 500)
    speckle = np.abs(ndimage.gaussian_filter(rng.standard_normal((US_ROWS, US_COLUMNS)), 1.6)) * 260
    frames = np.zeros((count, US_ROWS, US_COLUMNS, 3), dtype=np.uint8)
    for f in range(count):
        phase = 2 * np.pi * f / count
        tissue = 110 + 30 * np.sin(radius / 40 + phase * 0.5)
        cyst = ellipse(y, x, 250 + 15 * np.sin(phase), 300 + 20 * np.cos(phase), 55, 75)  # gall bladder
        tissue = np.where(cyst, 8, tissue)
        tissue = ndimage.gaussian_filter(tissue * (0.55 + speckle / 255), 1.2) * sector
        grey = np.clip(tissue * np.clip(1.2 - radius / 700, 0.3, 1), 0, 255)
        frames[f] = grey[..., None]
        # The colour box: flow towards the probe in red, away in blue.
        flow = ellipse(y, x, 340, 230, 18, 60, 0.4 + 0.1 * np.sin(phase)) & sector
        frames[f][flow] = (200, 40, 40) if np.sin(phase) > 0 else (40, 60, 200)
    return frames
