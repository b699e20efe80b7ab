# The outline of a scout plane on the unit cube as a 3D view draws it, and the frame a drag
# picks, computed with numpy from the plane, the cube, the view matrix and the volume's
# mapping to patient space. Input and output are whitespace-separated numbers.
import sys
import numpy as np

def read(path):
    with open(path) as f:
        words = f.read().split()
    return [float(w) for w in words]

v = read(sys.argv[1])
ipp = np.array(v[0:3]); row = np.array(v[3:6]); col = np.array(v[6:9])
pcs_to_nvs = np.array(v[9:25]).reshape(4, 4)
view = np.array(v[25:41]).reshape(4, 4)
nvs_to_pcs = np.linalg.inv(pcs_to_nvs)
drag = np.array(v[41:43])
axis = int(v[43])
positions = np.array(v[44:]).reshape(-1, 3)

normal = np.cross(row, col)
# The plane in the volume's unit cube: a point maps with the matrix, the normal with its
# inverse transpose.
point = (pcs_to_nvs @ np.append(ipp, 1.0))[:3]
n = (np.linalg.inv(pcs_to_nvs[:3, :3]).T @ normal)

corners = np.array([[0,0,0],[1,0,0],[1,1,0],[0,1,0],[0,0,1],[1,0,1],[1,1,1],[0,1,1]], dtype=float)
faces = [[0,3,2,1],[4,5,6,7],[1,2,6,5],[0,4,7,3],[0,1,5,4],[3,7,6,2]]

def to_view(p):
    return (view @ np.append(p, 1.0))[:3]

out = []
for face in faces:
    quad = corners[face]
    d = (quad - point) @ n
    hits = []
    for i in range(4):
        a, b = quad[i], quad[(i + 1) % 4]
        da, db = d[i], d[(i + 1) % 4]
        if abs(da) < 1e-12:
            hits.append(a)
        elif da * db < 0:
            hits.append(a + (b - a) * (da / (da - db)))
    if len(hits) != 2:
        continue
    p0, p1, p2 = (to_view(c) for c in quad[:3])
    solid = np.cross(p1 - p0, p2 - p1)[2] < 0
    e0, e1 = to_view(hits[0]), to_view(hits[1])
    out.append('%d %.6f %.6f %.6f %.6f' % (1 if solid else 0, e0[0], e0[1], e1[0], e1[1]))

# The drag: the nearest point of the cube along the view's depth under the pointer.
inverse = np.linalg.inv(view)
best = None
for face in faces:
    c0, c1, c2 = corners[face[0]], corners[face[1]], corners[face[2]]
    fn = np.cross(c0 - c1, c0 - c2)
    a, b, c = to_view(c0), to_view(c1), to_view(c2)
    vn = np.cross(b - a, c - a)
    if abs(vn[2]) < 1e-9:
        continue
    z = a[2] - (vn[0] * (drag[0] - a[0]) + vn[1] * (drag[1] - a[1])) / vn[2]
    inside = (inverse @ np.array([drag[0], drag[1], z, 1.0]))[:3]
    if np.all(inside >= -0.001) and np.all(inside <= 1.0001) and (best is None or z < best):
        best = z
nearest = -1
if best is not None:
    nvs = (inverse @ np.array([drag[0], drag[1], best, 1.0]))[:3]
    pcs = (nvs_to_pcs @ np.append(nvs, 1.0))[:3]
    nearest = int(np.argmin(np.abs(positions[:, axis] - pcs[axis])))
out.append('nearest %d' % nearest)
print('\n'.join(out))
