#include "xmidi.h"

#include <cstring>

namespace soundkit {

namespace {

struct Chunk {
    const uint8_t* id = nullptr;
    const uint8_t* body = nullptr;
    size_t size = 0;
};

// IFF chunks of [data, data + size): big-endian lengths, padded to even.
class ChunkReader {
public:
    ChunkReader(const uint8_t* data, size_t size) : data_(data), size_(size) {}
    // False at the end; `malformed` when a chunk runs past the end.
    bool next(Chunk& chunk) {
        if (pos_ + 8 > size_) {
            malformed = pos_ != size_ && pos_ + 1 != size_;
            return false;
        }
        const uint8_t* p = data_ + pos_;
        size_t length = size_t(p[4]) << 24 | size_t(p[5]) << 16 | size_t(p[6]) << 8 | p[7];
        if (length > size_ - pos_ - 8) {
            malformed = true;
            return false;
        }
        chunk = Chunk{p, p + 8, length};
        pos_ += 8 + length + (length & 1);
        return true;
    }
    bool malformed = false;

private:
    const uint8_t* data_;
    size_t size_;
    size_t pos_ = 0;
};

bool is(const uint8_t* id, const char* name) { return std::memcmp(id, name, 4) == 0; }

// A FORM or CAT chunk of the given type.
bool is_group(const Chunk& c, const char* kind, const char* type) {
    return is(c.id, kind) && c.size >= 4 && is(c.body, type);
}

class EventReader {
public:
    EventReader(const uint8_t* data, size_t size) : data_(data), size_(size) {}

    bool parse(std::vector<MidiEvent>& events) {
        uint32_t delay = 0;
        while (pos_ < size_) {
            uint8_t status = data_[pos_++];
            if (status < 0x80) {  // an interval count
                delay += status;
                continue;
            }
            MidiEvent e;
            e.delay = delay;
            e.status = status;
            switch (status & 0xF0) {
            case 0x90:
                if (!data(e.data1) || !data(e.data2) || !quantity(e.duration)) return false;
                break;
            case 0x80:
            case 0xA0:
            case 0xB0:
            case 0xE0:
                if (!data(e.data1) || !data(e.data2)) return false;
                break;
            case 0xC0:
            case 0xD0:
                if (!data(e.data1)) return false;
                break;
            default:
                if (status == 0xF0 || status == 0xF7) {  // system exclusive: skipped
                    if (!skip_block()) return false;
                    continue;  // its delay carries on to the next event
                }
                if (status != 0xFF || pos_ >= size_) return false;
                uint8_t type = data_[pos_++];
                if (!skip_block()) return false;
                if (type == 0x2F) {
                    e.status = kEndOfSequence;
                    events.push_back(e);
                    return true;
                }
                continue;  // other meta events (tempo, texts) change nothing here
            }
            delay = 0;
            events.push_back(e);
        }
        MidiEvent end;  // a sequence without its end event ends after its last event
        end.delay = delay;
        end.status = kEndOfSequence;
        events.push_back(end);
        return true;
    }

private:
    bool data(uint8_t& out) {
        if (pos_ >= size_ || data_[pos_] >= 0x80) return false;
        out = data_[pos_++];
        return true;
    }
    // A variable-length quantity of at most four bytes.
    bool quantity(uint32_t& out) {
        out = 0;
        for (int i = 0; i < 4; ++i) {
            if (pos_ >= size_) return false;
            uint8_t b = data_[pos_++];
            out = out << 7 | (b & 0x7F);
            if (!(b & 0x80)) return true;
        }
        return false;
    }
    bool skip_block() {
        uint32_t length = 0;
        if (!quantity(length) || length > size_ - pos_) return false;
        pos_ += length;
        return true;
    }

    const uint8_t* data_;
    size_t size_;
    size_t pos_ = 0;
};

XmidiResult parse_sequence(const Chunk& form, XmidiSequence& out) {
    ChunkReader inner(form.body + 4, form.size - 4);
    Chunk c;
    while (inner.next(c)) {
        if (is(c.id, "TIMB")) {
            // A count, then a patch and a bank per timbre: the synthesiser's
            // General MIDI set holds them all, so nothing is loaded ahead.
            if (c.size < 2 || c.size < 2 + 2 * size_t(c.body[0] | c.body[1] << 8)) return XmidiResult::Malformed;
        } else if (is(c.id, "EVNT")) {
            EventReader reader(c.body, c.size);
            return reader.parse(out.events) ? XmidiResult::Ok : XmidiResult::Malformed;
        }
    }
    return XmidiResult::Malformed;  // no events
}

// The `number`th FORM XMID of a CAT XMID.
XmidiResult find_in_catalogue(const Chunk& cat, int number, XmidiSequence& out) {
    ChunkReader forms(cat.body + 4, cat.size - 4);
    Chunk c;
    int index = 0;
    while (forms.next(c))
        if (is_group(c, "FORM", "XMID") && index++ == number) return parse_sequence(c, out);
    return forms.malformed ? XmidiResult::Malformed : XmidiResult::NoSuchSequence;
}

}  // namespace

XmidiResult parse_xmidi(const uint8_t* image, size_t size, int number, XmidiSequence& out) {
    out = XmidiSequence{};
    if (number < 0) return XmidiResult::NoSuchSequence;
    ChunkReader top(image, size);
    Chunk c;
    if (!top.next(c)) return XmidiResult::Malformed;
    if (is_group(c, "FORM", "XMID")) return number == 0 ? parse_sequence(c, out) : XmidiResult::NoSuchSequence;
    if (is_group(c, "FORM", "XDIR")) {
        ChunkReader dir(c.body + 4, c.size - 4);
        Chunk info;
        if (!dir.next(info) || !is(info.id, "INFO") || info.size < 2) return XmidiResult::Malformed;
        int count = info.body[0] | info.body[1] << 8;
        if (!top.next(c)) return XmidiResult::Malformed;
        if (number >= count) return XmidiResult::NoSuchSequence;
    }
    if (!is_group(c, "CAT ", "XMID")) return XmidiResult::Malformed;
    return find_in_catalogue(c, number, out);
}

}  // namespace soundkit
