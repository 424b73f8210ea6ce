#include "Tune.h"

#include <sstream>
#include <stdexcept>
#include <string>

namespace {

// Four sections of eight bars: A, B, A again with a new turn at its end, and C. The last bar
// sits on G so that the end leads straight back into the C of the first bar.
const char* const chords[tuneBars] = {
    "C",  "G", "Am", "F",  "C",  "G", "F", "G", // A
    "F",  "G", "Em", "Am", "F",  "G", "C", "C", // B
    "C",  "G", "Am", "F",  "C",  "G", "F", "G", // A'
    "Dm", "G", "Em", "Am", "Dm", "G", "F", "G", // C
};

// The melody, one bar a line: note and octave, then its length in sixteenths; "-" is a rest.
const char* const melody[tuneBars] = {
    // A
    "E5:2 G5:2 C6:3 B5:1 C6:2 G5:2 E5:4",
    "D5:2 G5:2 B5:3 A5:1 B5:2 G5:2 D5:4",
    "C5:2 E5:2 A5:3 G5:1 A5:2 E5:2 C6:4",
    "A5:2 G5:2 F5:2 E5:2 F5:2 A5:2 C6:4",
    "G5:3 E5:1 G5:2 C6:2 E6:4 D6:2 C6:2",
    "B5:2 D6:2 B5:2 G5:2 D5:4 G5:4",
    "A5:2 C6:2 A5:2 F5:2 G5:2 A5:2 B5:2 C6:2",
    "D6:4 B5:2 G5:2 A5:2 B5:2 D6:4",
    // B
    "C6:4 A5:2 C6:2 F6:4 E6:2 D6:2",
    "D6:4 B5:2 D6:2 G6:4 F6:2 E6:2",
    "E6:3 D6:1 B5:2 G5:2 E5:4 G5:2 B5:2",
    "C6:3 B5:1 A5:2 E5:2 A5:4 -:4",
    "A5:2 A5:2 C6:2 A5:2 F6:4 E6:2 C6:2",
    "D6:2 D6:2 B5:2 G5:2 B5:2 D6:2 G6:4",
    "E6:6 D6:2 C6:4 G5:4",
    "C6:8 -:4 G5:2 F5:2",
    // A'
    "E5:2 G5:2 C6:3 B5:1 C6:2 G5:2 E5:4",
    "D5:2 G5:2 B5:3 A5:1 B5:2 G5:2 D5:4",
    "C5:2 E5:2 A5:3 G5:1 A5:2 E5:2 C6:4",
    "A5:2 G5:2 F5:2 E5:2 F5:2 A5:2 C6:4",
    "G5:3 E5:1 G5:2 C6:2 E6:4 D6:2 C6:2",
    "B5:2 D6:2 B5:2 G5:2 D5:4 G5:4",
    "A5:2 C6:2 A5:2 F5:2 G5:2 A5:2 B5:2 C6:2",
    "G5:4 B5:2 D6:2 F6:4 E6:2 D6:2",
    // C
    "F5:2 A5:2 D6:4 C6:2 A5:2 F5:4",
    "G5:2 B5:2 D6:4 C6:2 B5:2 G5:4",
    "E5:2 G5:2 B5:4 A5:2 G5:2 E5:4",
    "A5:2 C6:2 E6:4 D6:2 C6:2 A5:4",
    "D6:3 C6:1 A5:2 F5:2 D6:3 C6:1 A5:2 F5:2",
    "B5:3 A5:1 G5:2 D5:2 B5:3 A5:1 G5:2 B5:2",
    "C6:4 A5:4 F5:2 A5:2 C6:2 F6:2",
    "D6:6 B5:2 G5:4 A5:2 B5:2",
};

int pitchClass(char letter) {
    switch (letter) {
    case 'C':
        return 0;
    case 'D':
        return 2;
    case 'E':
        return 4;
    case 'F':
        return 5;
    case 'G':
        return 7;
    case 'A':
        return 9;
    case 'B':
        return 11;
    }
    throw std::invalid_argument(std::string("bad note letter ") + letter);
}

// "C6" -> 84, "F#4" -> 66.
int parsePitch(const std::string& name) {
    int pc = pitchClass(name.at(0));
    size_t at = 1;
    if (name.at(at) == '#') {
        ++pc;
        ++at;
    } else if (name.at(at) == 'b') {
        --pc;
        ++at;
    }
    return 12 * (std::stoi(name.substr(at)) + 1) + pc;
}

struct Chord {
    int root;  // pitch class
    int third; // 3 or 4 semitones above the root
};

Chord parseChord(const std::string& name) {
    return {pitchClass(name.at(0)), name.size() > 1 && name[1] == 'm' ? 3 : 4};
}

// The pitch of `interval` above the chord's root, placed in the octave starting at `low`.
int chordTone(const Chord& chord, int interval, int low) {
    const int pc = (chord.root + interval) % 12;
    return low + ((pc - low % 12) % 12 + 12) % 12;
}

void addMelodyBar(std::vector<Note>& notes, int bar, const std::string& line) {
    std::istringstream words(line);
    std::string word;
    int step = 0;
    while (words >> word) {
        const size_t colon = word.find(':');
        const int length = std::stoi(word.substr(colon + 1));
        const std::string pitch = word.substr(0, colon);
        if (pitch != "-") {
            // Held for most of its length so repeated notes are heard as separate notes.
            notes.push_back({Instrument::Lead, bar * stepsPerBar + step, length - 0.35,
                             parsePitch(pitch), step % 4 == 0 ? 1.0f : 0.85f});
        }
        step += length;
    }
    if (step != stepsPerBar) {
        throw std::logic_error("melody bar " + std::to_string(bar + 1) + " is not one bar long");
    }
}

// Octave-jumping eighths; the last bar walks up G A B into the C at the top.
void addBassBar(std::vector<Note>& notes, int bar, const Chord& chord) {
    static const int bounce[8] = {0, 12, 0, 12, 0, 12, 7, 12};
    static const int walk[8] = {0, 12, 0, 12, 0, 12, 2, 4};
    const int* pattern = bar == tuneBars - 1 ? walk : bounce;
    for (int e = 0; e < 8; ++e) {
        notes.push_back({Instrument::Bass, bar * stepsPerBar + 2 * e, 1.6,
                         36 + chord.root + pattern[e], e % 2 == 0 ? 1.0f : 0.8f});
    }
}

// Chord stabs on the off-beats, voiced between G3 and F#4.
void addStabBar(std::vector<Note>& notes, int bar, const Chord& chord) {
    for (int beat = 0; beat < 4; ++beat) {
        for (int interval : {0, chord.third, 7}) {
            notes.push_back({Instrument::Stab, bar * stepsPerBar + 4 * beat + 2, 1.2,
                             chordTone(chord, interval, 55), 0.9f});
        }
    }
}

void addPadBar(std::vector<Note>& notes, int bar, const Chord& chord) {
    for (int interval : {0, chord.third, 7}) {
        notes.push_back(
            {Instrument::Pad, bar * stepsPerBar, 16.0, chordTone(chord, interval, 52), 1.0f});
    }
}

// Sixteenths climbing root, third, fifth, octave over and over.
void addArpBar(std::vector<Note>& notes, int bar, const Chord& chord) {
    const int root = chordTone(chord, 0, 67);
    const int up[4] = {0, chord.third, 7, 12};
    for (int s = 0; s < stepsPerBar; ++s) {
        notes.push_back({Instrument::Arp, bar * stepsPerBar + s, 0.8, root + up[s % 4],
                         s % 4 == 0 ? 1.0f : 0.7f});
    }
}

void addDrumBar(std::vector<Note>& notes, int bar, bool busy, bool fill) {
    const int top = bar * stepsPerBar;
    notes.push_back({Instrument::Kick, top, 1, 0, 1.0f});
    notes.push_back({Instrument::Kick, top + 8, 1, 0, 1.0f});
    if (busy) {
        notes.push_back({Instrument::Kick, top + 10, 1, 0, 0.7f});
    }
    notes.push_back({Instrument::Snare, top + 4, 1, 0, 1.0f});
    if (fill) {
        for (int s = 12; s < 16; ++s) {
            notes.push_back({Instrument::Snare, top + s, 1, 0, 0.6f + 0.1f * (s - 12)});
        }
    } else {
        notes.push_back({Instrument::Snare, top + 12, 1, 0, 1.0f});
    }
    for (int s = 0; s < stepsPerBar; ++s) {
        if (s % 2 == 0) {
            notes.push_back({Instrument::Hat, top + s, 1, 0, s % 4 == 2 ? 0.9f : 0.6f});
        } else if (busy) {
            notes.push_back({Instrument::Hat, top + s, 1, 0, 0.35f});
        }
    }
}

} // namespace

std::vector<Note> composeTune() {
    std::vector<Note> notes;
    for (int bar = 0; bar < tuneBars; ++bar) {
        const int section = bar / 8; // 0 A, 1 B, 2 A', 3 C
        const Chord chord = parseChord(chords[bar]);
        addMelodyBar(notes, bar, melody[bar]);
        addBassBar(notes, bar, chord);
        addStabBar(notes, bar, chord);
        if (section == 1 || section == 3) {
            addPadBar(notes, bar, chord);
        }
        if (section >= 2) {
            addArpBar(notes, bar, chord);
        }
        addDrumBar(notes, bar, section != 0, bar % 8 == 7 && section % 2 == 1);
    }
    return notes;
}
