#!/usr/bin/env python3
"""Writes the seed corpora of the fuzz programs into tests/fuzz/corpus/.

    tests/fuzz/make_corpus.py SFX_TOOL

SFX_TOOL is a built zorvantike-sfx (build/zorvantike-sfx); it renders the
ten game sounds with --seed 1, the images the game registers. Everything
else comes from the preset texts in data/sound_presets.h and the rules
below. Run it again when the presets or the image format change. Files
named found_* are inputs that once broke a property; they are kept.

The register_sound images stay within the fuzz run's input limit (4096
bytes, run_fuzz.sh): longer ones are kept as their first part.
"""
import base64
import pathlib
import re
import struct
import subprocess
import sys
import tempfile

HERE = pathlib.Path(__file__).resolve().parent
SOURCE = HERE.parent.parent
CORPUS = HERE / "corpus"
IMAGE_LIMIT = 4096  # larger images are kept only as their first part


def presets():
    """(number, name, text) of every preset; the rows name their SoundId."""
    ids = dict(re.findall(r"(\w+) = (\d+),", (SOURCE / "src" / "sound" / "sound_ids.h").read_text()))
    header = (SOURCE / "data" / "sound_presets.h").read_text()
    rows = re.findall(r'\{(\w+),\s*"(\w+)",\s*"([A-Za-z0-9+/=]+)"\}', header)
    return [(ids[sound_id], name, text) for sound_id, name, text in rows]


def write(target, name, data):
    folder = CORPUS / target
    folder.mkdir(parents=True, exist_ok=True)
    (folder / name).write_bytes(data if isinstance(data, bytes) else data.encode())


def wav(data, rate, channels=1, bits=16, body=18, tail=b"\0\0"):
    """A RIFF/WAVE image laid out as the game writes it, with any fields."""
    block = channels * bits // 8
    fmt = struct.pack("<HHIIHH", 1, channels, rate, rate * block, block, bits)
    fmt += tail[: max(body - 16, 0)]
    head = b"WAVE" + b"fmt " + struct.pack("<I", body) + fmt + b"data" + struct.pack("<I", len(data))
    return b"RIFF" + struct.pack("<I", len(head) + len(data)) + head + data


def split(image):
    """(rate, data) of an image that the sound tool wrote."""
    return struct.unpack_from("<I", image, 24)[0], image[46:]


def preset_corpora(entries):
    for sound_id, name, text in entries:
        write("preset_text", f"sound_{sound_id}_{name}.txt", text)
        write("sound_chain", f"sound_{sound_id}_{name}.bin", base64.b64decode(text))
    first = entries[0][2]
    write("preset_text", "malformed_short.txt", first[:61])
    write("preset_text", "malformed_stray_characters.txt", first[:40] + "*-.!" + first[44:])
    write("preset_text", "malformed_padding_inside.txt", first[:22] + "==" + first[24:])
    write("preset_text", "malformed_too_long.txt", first + first)
    write("preset_text", "empty.txt", "")
    # Blocks with what a hostile preset can hold: NaN, infinities, extremes.
    block = bytearray(base64.b64decode(first))
    nan, inf = struct.pack("<f", float("nan")), struct.pack("<f", float("inf"))
    for at in (4, 8, 12, 40, 44, 48):
        block[at : at + 4] = nan
    write("sound_chain", "hostile_nan.bin", bytes(block))
    block = bytearray(base64.b64decode(first))
    for at in (4, 12, 16, 60, 84, 88):
        block[at : at + 4] = inf
    block[96], block[97] = 127, 200
    write("sound_chain", "hostile_infinite_many_sub_samples.bin", bytes(block))
    write("sound_chain", "zero.bin", bytes(98))


def image_corpus(sfx_tool):
    with tempfile.TemporaryDirectory() as scratch:
        subprocess.run([sfx_tool, "--seed", "1", scratch], check=True)
        images = {int(p.stem.split("_")[1]): p.read_bytes() for p in pathlib.Path(scratch).glob("sound_*.wav")}
    for sound_id, image in sorted(images.items()):
        if len(image) <= IMAGE_LIMIT:
            write("register_sound", f"sound_{sound_id}.wav", image)
        else:  # the first part, with the sizes made to fit
            rate, data = split(image)
            write("register_sound", f"sound_{sound_id}_shortened.wav", wav(data[: IMAGE_LIMIT - 46], rate))
    rate, data = split(images[1])
    samples = struct.unpack(f"<{len(data) // 2}h", data)
    # The same sound as 8-bit, as stereo, and at half the rate (every other sample).
    write("register_sound", "sound_1_8bit.wav", wav(bytes((s >> 8) + 128 for s in samples[:2000]), rate, bits=8))
    write("register_sound", "sound_1_stereo.wav",
          wav(struct.pack(f"<{2 * 1000}h", *[s for s in samples[:1000] for _ in (0, 1)]), rate, channels=2))
    half = samples[::2][:2000]
    write("register_sound", "sound_1_half_rate.wav", wav(struct.pack(f"<{len(half)}h", *half), rate // 2))
    write("register_sound", "sound_1_plain_format.wav", wav(data[:4000], rate, body=16))
    # Malformed: each breaks one rule of the header.
    good = wav(data[:2000], rate)
    write("register_sound", "malformed_data_past_end.wav", good[:1500])
    write("register_sound", "malformed_header_only.wav", good[:46])
    write("register_sound", "malformed_no_riff.wav", b"RIFX" + good[4:])
    write("register_sound", "malformed_huge_format_body.wav", good[:16] + b"\xff\xff\xff\xff" + good[20:])
    write("register_sound", "malformed_no_channels.wav", wav(data[:2000], rate, channels=0))
    write("register_sound", "malformed_odd_data.wav", wav(data[:1999], rate))
    write("register_sound", "malformed_rate_too_low.wav", wav(data[:2000], 999))
    write("register_sound", "odd_rate_1009.wav", wav(data[:2000], 1009))
    write("register_sound", "empty_data.wav", wav(b"", rate))


def entity_list_corpus():
    # Byte 0, 1: record sizes; then operations (high bit: second list):
    # 0/1 add, 2 reset, 3/4 next, 5 delete, 6 current, 7 walk + delete mask.
    scripts = {
        "delete_first_during_walk": [12, 76, 0, 0, 0, 2, 3, 5, 6, 3, 3, 3],
        "delete_last_during_walk": [12, 76, 0, 0, 0, 2, 3, 3, 3, 5, 6, 3],
        "two_adds_after_first_deleted": [24, 40, 0, 0, 0, 2, 3, 5, 0, 0, 3, 3, 3],
        "next_at_last_then_add": [44, 0, 0, 0, 2, 3, 3, 3, 6, 0, 3],
        "nested_lists": [76, 24, 0, 0, 0x80, 0x80, 0x80, 2, 3, 0x82, 0x83, 0x85, 0x83, 3, 0x87, 0x55],
        "walks_that_delete": [40, 44] + [0] * 40 + [7, 0xAA, 7, 0x0F, 0, 0, 7, 0xFF],
        "grow_past_a_block": [100, 1] + [0] * 70 + [0x80] * 20 + [7, 0x33, 0x87, 0xC3],
        "empty_list_operations": [0, 0, 5, 3, 6, 2, 5, 7, 0],
    }
    for name, script in scripts.items():
        write("entity_list", f"{name}.bin", bytes(script))


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    for old in CORPUS.glob("*/*"):
        if not old.name.startswith("found_"):
            old.unlink()
    preset_corpora(presets())
    image_corpus(sys.argv[1])
    entity_list_corpus()


main()
