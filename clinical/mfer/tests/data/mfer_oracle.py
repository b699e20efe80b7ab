#!/usr/bin/python3
"""An MFER writer and reader of the tests' own, written from the format's tag tables, and the
expected readings of the files it makes (numpy for the leads).

  mfer_oracle.py make KIND PATH    writes PATH and PATH.expect (lines the test checks)
  mfer_oracle.py items PATH        prints every item of PATH: tag channel hex
  mfer_oracle.py encode LIST PATH  writes the items of LIST (lines: tag channel hex) to PATH
"""
import struct
import sys

import numpy as np

WAV, ATT, BLE, BLK, CHN, SEQ, IVL, SEN, FLT, VAL, TIM, AGE, SEX, PNM, VER = (
    30, 63, 1, 4, 5, 6, 11, 12, 17, 66, 133, 131, 132, 129, 2)


def encode_item(tag, value, channel=None):
    out = bytes([tag])
    if channel is not None:
        out += bytes([channel])
    if len(value) < 128:
        out += bytes([len(value)])
    else:
        out += bytes([0x84]) + struct.pack('>I', len(value))
    return out + value


def decode(data):
    """Items as (tag, channel, value); raises ValueError on a broken item."""
    items, p = [], 0
    while p < len(data):
        tag = data[p]
        q = p + 1
        channel = None
        if tag == ATT:
            channel = data[q]
            q += 1
        first = data[q]
        q += 1
        if first < 128:
            length = first
        else:
            n = first & 0x7F
            if not 1 <= n <= 4:
                raise ValueError('length form')
            length = int.from_bytes(data[q:q + n], 'big')
            q += n
        if q + length > len(data):
            raise ValueError('past the end')
        items.append((tag, channel, data[q:q + length]))
        p = q + length
    return items


def num(value, n, order):
    return value.to_bytes(n, 'little' if order else 'big', signed=value < 0)


def scaled(unit, exponent, mantissa, order):
    return bytes([unit, exponent & 0xFF]) + num(mantissa, 4, order)


def lead_code(code, order):
    return bytes([9, 4]) + num(code, 4, order)


def samples_bytes(leads, order, seq, blk):
    # sequence after sequence, channel after channel, block samples each
    chans = len(leads)
    flat = np.zeros(seq * chans * blk, dtype=np.int16)
    for s in range(seq):
        for j in range(chans):
            flat[(s * chans + j) * blk:(s * chans + j + 1) * blk] = leads[j][s * blk:(s + 1) * blk]
    return flat.astype('<i2' if order else '>i2').tobytes()


def derived(i, ii):
    i = i.astype(np.int32)
    ii = ii.astype(np.int32)
    return [(61, (ii - i).astype(np.int16)),
            (62, (-np.trunc((i + ii) / 2)).astype(np.int32).astype(np.int16)),
            (63, (i - np.trunc(ii / 2)).astype(np.int32).astype(np.int16)),
            (64, (ii - np.trunc(i / 2)).astype(np.int32).astype(np.int16))]


class Maker:
    def __init__(self, path):
        self.path = path
        self.data = b''
        self.expect = []
        self.leads = 0

    def item(self, tag, value, channel=None):
        self.data += encode_item(tag, value, channel)

    def frame(self, f, order, codes, blk, seq, rng, rate=(1, -3, 2), sen=(0, -6, 5), extra=()):
        """One frame of len(codes) channels; records its expected reading."""
        self.item(BLE, bytes([order]))
        self.item(BLK, num(blk, 4, order))
        self.item(CHN, num(len(codes), 4, order))
        self.item(SEQ, num(seq, 4, order))
        self.item(IVL, scaled(*rate, order))
        self.item(SEN, scaled(*sen, order))
        for tag, value in extra:
            self.item(tag, value)
        for j, code in enumerate(codes):
            self.item(ATT, lead_code(code, order), j)
        leads = [rng.integers(-32768, 32767, blk * seq, dtype=np.int16, endpoint=True) for _ in codes]
        if len(leads) > 1:
            leads[0][:4] = [3, -32768, 32767, -7]
            leads[1][:4] = [4, -32768, 32767, 8]
        self.item(WAV, samples_bytes(leads, order, seq, blk))
        unit, exponent, mantissa = rate
        value = mantissa / 10.0 ** -exponent if exponent < 0 else mantissa * 10.0 ** exponent
        hz = int(1 / value) if unit == 1 else int(value)
        su, se, sm = sen
        resolution = (sm / 10.0 ** -se if se < 0 else sm * 10.0 ** se) * 1e6
        all_leads = list(zip(codes, leads))
        if len(codes) in (8, 11):
            by = dict(all_leads)
            # without I and II the derived slots keep their zeroed samples
            zero = np.zeros(blk * seq, dtype=np.int16)
            all_leads += derived(by.get(1, zero), by.get(2, zero))
        self.expect.append(f'rate {f} {hz}')
        self.expect.append(f'resolution {f} {resolution:.9f}')
        self.expect.append(f'waves {f} {len(all_leads)}')
        for slot, (code, lead) in enumerate(all_leads):
            raw = f'{self.path}.f{f}s{slot}.raw'
            lead.astype('<i2').tofile(raw)
            self.expect.append(f'lead {f} {slot} {code} {len(lead)} {raw}')

    def write(self, frames):
        with open(self.path, 'wb') as out:
            out.write(self.data)
        with open(self.path + '.expect', 'w') as out:
            out.write(f'frames {frames}\n' + '\n'.join(self.expect) + '\n')


def make(kind, path):
    rng = np.random.default_rng(17)
    m = Maker(path)
    twelve = [1, 2, 61, 62, 63, 64, 3, 4, 5, 6, 7, 8]
    eight = [1, 2, 3, 4, 5, 6, 7, 8]
    texts = [(FLT, b'LPF:150Hz BEF:60Hz HPF:0.05Hz'), (TIM, struct.pack('>H', 2011) + bytes([5, 17, 10, 20, 30])
             + struct.pack('>HH', 5, 0)), (AGE, bytes([45]) + struct.pack('>HH', 0, 1970) + bytes([3, 12])),
             (SEX, bytes([2])), (PNM, b'Doe^John'), (VER, bytes([1, 2, 3])),
             (VAL, struct.pack('>Hi', 7, -120) + b'HR')]
    if kind == 'le12':
        m.frame(0, 1, twelve, 500, 1, rng)
    elif kind == 'be12':
        m.frame(0, 0, twelve, 500, 1, rng, extra=texts)
        m.expect += ['text 0 17 LPF:150Hz BEF:60Hz HPF:0.05Hz', 'text 0 133 2011-05-17^10:20:30.005',
                     'text 0 131 45^0^1970-3-12', 'text 0 132 Female', 'text 0 129 Doe^John',
                     'text 0 2 1.2.3', 'filter 0 0 150Hz', 'filter 0 1 60Hz', 'filter 0 2 0.05Hz',
                     'value 0 7 7^-120^HR']
    elif kind == 'le8':
        m.frame(0, 1, eight, 300, 1, rng)
    elif kind == 'be8':
        m.frame(0, 0, eight, 300, 1, rng)
    elif kind == 'nocodes8':
        m.frame(0, 1, [3, 4, 5, 6, 7, 8, 9, 10], 100, 1, rng)
    elif kind == 'seq3':
        m.frame(0, 1, twelve, 500, 3, rng)
    elif kind == 'frames3':
        m.frame(0, 1, [1, 2], 200, 1, rng, rate=(0, 0, 1000))
        m.frame(1, 1, [1, 2, 3], 100, 1, rng, rate=(1, -3, 1), extra=[(FLT, b'LPF:40Hz BEF:50Hz HPF:1Hz')])
        m.frame(2, 1, [5], 50, 2, rng, rate=(1, -3, 4))
        m.expect.append('filter 1 1 50Hz')
    elif kind == 'end128':
        m.frame(0, 1, [1, 2], 50, 1, rng)
        m.item(128, b'')
        m.write(2)
        return
    else:
        raise SystemExit('unknown kind ' + kind)
    m.write(3 if kind == 'frames3' else 1)


def main():
    if sys.argv[1] == 'make':
        make(sys.argv[2], sys.argv[3])
    elif sys.argv[1] == 'items':
        with open(sys.argv[2], 'rb') as f:
            for tag, channel, value in decode(f.read()):
                print(tag, -1 if channel is None else channel, value.hex() or '-')
    elif sys.argv[1] == 'encode':
        data = b''
        with open(sys.argv[2]) as f:
            for line in f:
                tag, channel, value = line.split()
                data += encode_item(int(tag), b'' if value == '-' else bytes.fromhex(value),
                                    None if int(channel) < 0 else int(channel))
        with open(sys.argv[3], 'wb') as out:
            out.write(data)


if __name__ == '__main__':
    main()
