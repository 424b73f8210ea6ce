/*
 * Collects benchmark results as they are reported and turns them into one page of medians, ratios
 * and targets. ReportRuns passes each batch to the console reporter, then files one Result per
 * benchmark name in the results map. Finalize runs after the last batch: it has summary() look the
 * results up by name through find(), then prints the text and may write it to a file. The names
 * and counters looked up here must match those the benchmarks set: an unknown name gives a null
 * pointer, but an unknown counter makes at() throw std::out_of_range.
 */
#include "Summary.h"

#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <utility>

// OO_Tabular prints counters as table columns; leaving out OO_Color keeps colour codes out of the
// console output.
SummaryReporter::SummaryReporter(std::string path)
    : benchmark::ConsoleReporter(OO_Tabular), summaryPath(std::move(path)) {}

// The base class prints the batch first, with nothing left out; the filtering below decides only
// what the summary can use.
void SummaryReporter::ReportRuns(const std::vector<Run>& runs) {
    benchmark::ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
        // A failed run stores nothing, so a benchmark with no successful run is later absent from
        // find().
        if (run.error_occurred) {
            continue;
        }
        // With repetitions the library also reports aggregates such as mean and standard
        // deviation. Of these only the median is kept, since storing another under the same key
        // would overwrite it.
        const bool median = run.run_type == Run::RT_Aggregate;
        if (median && run.aggregate_name != "median") {
            continue;
        }
        // Only function name and arguments form the key. Parts the library adds to the full name,
        // such as the minimum time, stay out, so "WorldUpdate/balls:2/segments:0" is found
        // whatever its timing options.
        std::string key = run.run_name.function_name;
        if (!run.run_name.args.empty()) {
            key += "/" + run.run_name.args;
        }
        // A new key starts with median false. Plain runs then replace one another, so the last one
        // stands until a median arrives; after that plain runs are ignored.
        Result& result = results[key];
        if (result.median && !median) {
            continue;
        }
        result.median = median;
        // Nanoseconds in one of the run's time units: the multiplier is units per second, so
        // microseconds give 1e9 / 1e6 = 1000, and a time of 2.5 is stored as 2500 ns.
        const double perNs = 1e9 / benchmark::GetTimeUnitMultiplier(run.time_unit);
        result.ns = run.GetAdjustedRealTime() * perNs;
        result.cpuNs = run.GetAdjustedCPUTime() * perNs;
        // Drops the counters of the run being replaced, so values from two runs never mix in one
        // Result.
        result.counters.clear();
        for (const auto& [name, counter] : run.counters) {
            result.counters[name] = counter.value;
        }
    }
}

// The pointer leads into the map itself and stays valid while the reporter lives, as entries are
// not erased. Using find rather than operator[] keeps a lookup from creating an empty result that
// would pass for a measured one.
const SummaryReporter::Result* SummaryReporter::find(const std::string& name) const {
    const auto found = results.find(name);
    return found == results.end() ? nullptr : &found->second;
}

namespace {
// The pattern must hold exactly one conversion for a double, and a literal percent sign is written
// %%. Text beyond 63 characters is cut off. Target texts are joined on outside this call, so they
// use a single %.
std::string format(const char* pattern, double value) {
    char text[64];
    std::snprintf(text, sizeof text, pattern, value);
    return text;
}

std::string ms(double ns) {
    return format("%.2f ms", ns * 1e-6);
}

std::string us(double ns) {
    return format("%.1f us", ns * 1e-3);
}

std::string verdict(bool met) {
    return met ? "met" : "NOT MET";
}

// "label ........ text", in two columns.
std::string row(const std::string& label, const std::string& text) {
    // Two leading spaces and one trailing count towards the 50. "play frame" makes 13 characters
    // and gets 37 more; a label of 47 or longer is not padded and keeps just its one space before
    // the text.
    std::string line = "  " + label + " ";
    if (line.size() < 50) {
        line.resize(50, ' ');
    }
    return line + text + "\n";
}

const char* const missing = "not measured";
} // namespace

// Sections are independent: each looks up its own benchmark, so a run filtered to a few benchmarks
// still gives a summary.
std::string SummaryReporter::summary() const {
    std::ostringstream out;
    out << "\nZorvane benchmark summary: medians over this run's repetitions; every ratio compares "
           "two results of this run.\n";

    out << "\nPlay frame: 50 enemies, 3 bonuses, 20 ropes of 14 segments, score, ink meter\n";
    const Result* frame = find("PlayFrame");
    if (frame) {
        const auto& c = frame->counters;
        out << row("play frame", ms(c.at("play_ms") * 1e6));
        out << row("background-only frame", ms(c.at("background_ms") * 1e6));
        // The verdict tests the unrounded ratio: 1.404 prints as 1.40 and is still not met.
        out << row("play frame / background frame",
                   format("%.2f", c.at("play_ratio")) +
                       "   target <= 1.4: " + verdict(c.at("play_ratio") <= 1.4));
        // The share is a fraction, so 0.004 prints as 0.40 % and is compared with 0.01. The
        // label's sizes follow from the scene: 50 + 3 balls and 20 x 14 segments.
        out << row("its world update (53 balls, 280 segments)",
                   us(c.at("update_us") * 1e3) +
                       format(" = %.2f %% of the background frame", 100 * c.at("update_share")) +
                       "   target < 1 %: " + verdict(c.at("update_share") < 0.01));
    } else {
        out << row("play frame", missing);
    }
    // Without a result this row is left out altogether, with no "not measured" line.
    if (const Result* fullscreen = find("PlayFrameFullscreen")) {
        const auto& c = fullscreen->counters;
        out << row("fullscreen play frame (1280 x 1024 window)",
                   ms(c.at("fullscreen_ms") * 1e6) +
                       format("  = %.2f x the 1024 x 768 one turn about with it",
                              c.at("fullscreen_ratio")));
    }
    if (const Result* parts = find("FrameParts")) {
        const auto& c = parts->counters;
        // The leading std::pair fixes the element type of the list; the plain braces after it
        // convert to the same pair of C strings.
        for (const auto& [name, label] : {std::pair{"ropes_ms", "  ropes add"},
                                          {"balls_ms", "  balls add"},
                                          {"score_ms", "  score adds"},
                                          {"ink_meter_ms", "  ink meter adds"}}) {
            // Parts without a counter are skipped. The plus sign in the format marks an added
            // cost: 0.3 ms over a 1.2 ms background prints "+0.30 ms  (0.25 of the background
            // frame)".
            if (c.count(name) != 0) {
                out << row(label, format("%+.2f ms", c.at(name)) +
                                      format("  (%.2f of the background frame)",
                                             c.at(name) / c.at("background_ms")));
            }
        }
    }

    out << "\nCost of running: CPU-seconds per minute (every thread of the process), each program "
           "alone on one X server, turn about; play is a recorded game shown with --replay\n";
    if (const Result* cost = find("CpuPerMinute")) {
        const auto& c = cost->counters;
        // A fraction of one core, where 0.01 means 0.6 CPU-seconds in a minute.
        const double share = c.at("still_core_share");
        out << row("the title, a still screen",
                   format("%.2f s a minute", c.at("still_cpu_s_per_min")) +
                       format(" = %.2f %% of a core", 100 * share) +
                       "   target <= 1 %: " + verdict(share <= 0.01));
        out << row("  of which SDL's sound thread (the music)",
                   format("%.2f %% of a core", 100 * c.at("still_sound_core_share")));
        out << row("  its memory in RAM", format("%.1f MiB", c.at("still_rss_mib")));
        // This one counter stands for the whole baseline set: when it is present, the baseline_
        // counters read below must be too, or at() throws.
        if (c.count("still_to_baseline") != 0) {
            out << row("the baseline build's title",
                       format("%.2f %% of a core", 100 * c.at("baseline_still_core_share")) +
                           format(", its sound thread %.2f %%",
                                  100 * c.at("baseline_still_sound_core_share")) +
                           format(", %.1f MiB in RAM", c.at("baseline_still_rss_mib")));
            out << row("still screen / the baseline build's",
                       format("%.2f", c.at("still_to_baseline")));
        }
        out << row("play", format("%.2f s a minute", c.at("play_cpu_s_per_min")) +
                               format(", %.1f MiB in RAM", c.at("play_rss_mib")));
        out << row("the paced floor (one textured quad, 1024 x 768)",
                   format("%.2f s a minute", c.at("floor_cpu_s_per_min")) +
                       format(" at %.0f frames a second", c.at("floor_fps")) +
                       format(" (the screen's rate: %.0f Hz)", c.at("screen_hz")));
        out << row("play / paced floor",
                   format("%.2f", c.at("play_to_floor")) +
                       "   target <= 1.3: " + verdict(c.at("play_to_floor") <= 1.3));
        out << row("icebreaker, playing",
                   format("%.2f s a minute", c.at("icebreaker_cpu_s_per_min")));
        out << row("play / icebreaker", format("%.1f", c.at("play_to_icebreaker")));
        out << row("still screen / icebreaker", format("%.2f", c.at("still_to_icebreaker")));
    } else {
        out << row("cost of running", missing);
    }

    out << "\nHeap allocations in a steady-state play frame (thread of the frame)\n";
    if (const Result* allocations = find("PlayFrameAllocations")) {
        // Compared with exactly zero, so an average of 0.001 prints as 0.00 and still fails the
        // target.
        const double news = allocations->counters.at("new");
        out << row("operator new per frame",
                   format("%.2f", news) + "   target 0: " + verdict(news == 0));
        out << row("malloc/calloc/realloc per frame",
                   format("%.2f", allocations->counters.at("malloc")) +
                       "   (C libraries: Mesa, Xlib, SDL)");
    } else {
        out << row("allocations", missing);
    }

    out << "\nWorld update (playFrame), balls x rope segments, CPU time\n";
    // These sizes have to be ones worldSizes in the WorldUpdate benchmark registers, because the
    // lookup names are built from them. A size with no result shows a dash.
    const int ballCounts[] = {2, 10, 50, 100, 500};
    const int segmentCounts[] = {0, 10, 100, 280, 1000};
    out << "  us per update          ";
    for (int s : segmentCounts) {
        // Nine digits and " seg" make 13 characters, the width of the values and dashes below;
        // change them together to keep the columns aligned.
        out << format("%9.0f", s) << " seg";
    }
    out << "\n";
    for (int b : ballCounts) {
        out << format("  %5.0f balls            ", b);
        for (int s : segmentCounts) {
            const Result* r =
                find("WorldUpdate/balls:" + std::to_string(b) + "/segments:" + std::to_string(s));
            // Uses CPU time, turned from nanoseconds into microseconds.
            out << (r ? format("%13.2f", r->cpuNs * 1e-3) : "            -");
        }
        out << "\n";
    }
    // 50 x 100 is 5000 pairs and 500 x 1000 is 500000. A cost growing purely with the pairs would
    // print 100; a lower figure means part of it does not grow that way.
    const Result* small = find("WorldUpdate/balls:50/segments:100");
    const Result* large = find("WorldUpdate/balls:500/segments:1000");
    if (small && large) {
        out << row("from 50 x 100 to 500 x 1000 (100 x the pairs)",
                   format("%.0f x the cost", large->cpuNs / small->cpuNs));
    }
    out << "  ns per ball per segment (above the 0-segment cost)\n";
    for (int b : ballCounts) {
        // The same number of balls with no rope is the base cost, subtracted below to leave what
        // the segments add.
        const Result* none = find("WorldUpdate/balls:" + std::to_string(b) + "/segments:0");
        // The 13 blanks fill the 0-segment column, which the loop skips because dividing by zero
        // segments has no meaning.
        out << format("  %5.0f balls            ", b) << "             ";
        for (int s : segmentCounts) {
            if (s == 0) {
                continue;
            }
            const Result* r =
                find("WorldUpdate/balls:" + std::to_string(b) + "/segments:" + std::to_string(s));
            // With 50 balls and 100 segments, 12000 ns against a base of 2000 ns gives 10000 /
            // 5000 = 2.00. Both results are needed, otherwise a dash is printed.
            out << (r && none ? format("%13.2f", (r->cpuNs - none->cpuNs) / (double(b) * s))
                              : "            -");
        }
        out << "\n";
    }

    out << "\nTarga reader against stb_image, 1024 x 768, same files; warm: memory reused from "
           "read to read, fresh: every read in untouched memory, as at start-up\n";
    // kind is the capture name that follows "TgaReader/" in the benchmark's name; target is the
    // highest ratio that counts as met.
    struct TgaTarget {
        const char* kind;
        const char* label;
        double target;
    };
    for (const TgaTarget& t : {TgaTarget{"rle32", "run-length 32-bit, warm", 1},
                               {"raw24", "raw 24-bit, warm", 1},
                               {"rle32_fresh", "run-length 32-bit, fresh", 1},
                               {"raw24_fresh", "raw 24-bit, fresh", 1}}) {
        if (const Result* r = find(std::string("TgaReader/") + t.kind)) {
            const auto& c = r->counters;
            // The ratio is the median of the per-turn ratios, so it can differ from the quotient
            // of the two times shown. Ours 1, 2, 9 against 1, 4, 3 has medians 2 and 3, yet the
            // ratios 1, 0.5, 3 have median 1.
            out << row(t.label, "ours " + ms(c.at("ours_ms") * 1e6) + ", stb_image " +
                                    ms(c.at("stb_ms") * 1e6) +
                                    format(", ratio %.2f", c.at("ratio")) +
                                    format("   target <= %.1f: ", t.target) +
                                    verdict(c.at("ratio") <= t.target));
        } else {
            out << row(t.label, missing);
        }
    }

    out << "\nStart-up: from starting the process to its first frame on the screen, each start "
           "under a fresh X server; the game turn about with a bare GLUT program (same libraries, "
           "same window, one textured frame)\n";
    if (const Result* startup = find("StartupToFirstFrame")) {
        const auto& c = startup->counters;
        // Builds three counter names from one prefix: "game" reads game_ms, game_p25_ms and
        // game_p75_ms, the median and the quartiles around the middle half.
        const auto spread = [&](const char* name) {
            const std::string n(name);
            return ms(c.at(n + "_ms") * 1e6) + ", middle half " +
                   format("%.0f", c.at(n + "_p25_ms")) + " to " +
                   format("%.0f ms", c.at(n + "_p75_ms"));
        };
        out << row("the game", spread("game"));
        out << row("the bare GLUT program", spread("floor"));
        out << row("game / bare GLUT program",
                   format("%.2f", c.at("ratio")) +
                       "   target <= 1.5: " + verdict(c.at("ratio") <= 1.5));
        if (c.count("game_to_baseline") != 0) {
            out << row("the baseline build (ZORVANE_STARTUP_BASELINE)", spread("baseline"));
            out << row("baseline / bare GLUT program", format("%.2f", c.at("baseline_ratio")));
            out << row("game / baseline build", format("%.2f", c.at("game_to_baseline")));
        }
        out << "  the game's start-up by phase (the start-up probe, median of each phase)\n";
        double total = 0;
        // Phases up to the first frame seen on the screen, in start-up order. Several names, such
        // as gl_context and first_frame, are marks the start-up probe writes, so renaming a mark
        // means renaming it here.
        for (const auto& [name, label] : {std::pair{"main", "  process start and libraries"},
                                          {"x_connection", "  X connection (glutInit)"},
                                          {"gl_context", "  window and GL context"},
                                          {"title_picture", "  the title picture"},
                                          {"font", "  font"},
                                          {"ball_field", "  ball field and its three sprites"},
                                          {"first_reshape", "  window shown, first reshape"},
                                          {"first_frame", "  first frame, to the title finished"},
                                          {"on_screen", "  until the watcher saw it"}}) {
            const double phase = c.at(std::string("phase_") + name + "_ms");
            total += phase;
            std::string text = format("%.1f ms", phase);
            // The bare program's time is added only for phases that have such a counter; the
            // game's own phase counter is required.
            const std::string floorName = std::string("phase_floor_") + name + "_ms";
            if (c.count(floorName) != 0) {
                text += format("   bare GLUT program %.1f ms", c.at(floorName));
            }
            out << row(label, text);
        }
        out << row("  bare GLUT program's picture",
                   format("%.1f ms", c.at("phase_floor_picture_ms")));
        // A sum of medians need not equal the median of the totals, so both are shown. Phases of
        // 1, 2, 3 and 5, 1, 1 have medians adding up to 3, while their totals 6, 3, 4 have median
        // 4.
        out << row("  sum of the phases",
                   format("%.0f ms", total) + " (the probe's own total: " + spread("probe") + ")");
        out << "  the rest of start-up, right after the first frame, before any input is handled\n";
        // These steps come after the first frame and so stay out of the total above.
        for (const auto& [name, label] :
             {std::pair{"other_pictures", "  background, instructions, game-over pictures"},
              {"sound_device", "  sound device and effects"},
              {"music", "  music started"}}) {
            out << row(label, format("%.1f ms", c.at(std::string("phase_") + name + "_ms")));
        }
    } else {
        out << row("start-up", missing);
    }
    // Reads the benchmark's own time, not a counter, and stands outside the start-up block so that
    // it appears even without start-up results.
    const Result* font = find("FontSetup");
    out << row("font set-up alone (128 glyphs)", font ? ms(font->ns) : missing);

    out << "\nVerifying a kept game: a scripted game at 60 frames a second, read from its replay "
           "and re-run with no window\n";
    if (const Result* verify = find("VerifyKeptGame")) {
        const auto& c = verify->counters;
        // Seconds of verification per second of play: 60 ms for a 60 s game gives 0.001, shown as
        // 1/1000, which meets the limit of 0.002. A larger number under the 1 is better.
        const double ratio = verify->ns * 1e-9 / c.at("play_s");
        out << row("the game", format("%.0f s of play", c.at("play_s")) +
                                   format(", %.0f frames", c.at("frames")));
        out << row("its verification", ms(verify->ns));
        out << row("verification / playing time",
                   format("1/%.0f", 1 / ratio) +
                       "   target <= 1/500: " + verdict(ratio <= 1.0 / 500));
        out << row(
            "replay size",
            format("%.0f bytes", c.at("replay_bytes")) +
                format(", %.1f KiB a minute of play", c.at("replay_bytes_per_minute") / 1024) +
                "   target <= 64 KiB: " + verdict(c.at("replay_bytes_per_minute") <= 64 * 1024));
    } else {
        out << row("verifying a kept game", missing);
    }

    out << "\nThe costliest replay of the same game: 20 frames a millisecond of play and 10000 "
           "pointer movements, read from its file in a fresh process\n";
    if (const Result* dense = find("VerifyDensestReplay")) {
        const auto& c = dense->counters;
        const double ratio = dense->ns * 1e-9 / c.at("play_s");
        const double bytes = c.at("replay_bytes");
        const double grown = c.at("verify_peak_grown_bytes");
        out << row("the file", format("%.0f s of play", c.at("play_s")) +
                                   format(", %.0f frames", c.at("frames")) +
                                   format(", %.0f events", c.at("events")) +
                                   format(", %.0f bytes", bytes));
        out << row("its verification", ms(dense->ns));
        out << row("verification / playing time",
                   format("1/%.0f", 1 / ratio) +
                       "   target <= 1/20: " + verdict(ratio <= 1.0 / 20));
        // The fixed amount: the world, the allocator's arenas and the pages first touched.
        constexpr double fixedBytes = 8 << 20;
        // The limit grows with the file: for 1 MiB it is 2 + 8 = 10 MiB, so 9 MiB of growth prints
        // as 9.00 x the file and is still met.
        out << row(
            "peak memory it added",
            format("%.1f MiB", grown / (1 << 20)) + format(", %.2f x the file", grown / bytes) +
                "   target <= 2 x the file + 8 MiB: " + verdict(grown <= 2 * bytes + fixedBytes));
    } else {
        out << row("the costliest replay", missing);
    }
    return out.str();
}

// The text is built once, after the console reporter has finished, so the console and the file get
// the same summary. The file is opened for truncation, which replaces an earlier summary at that
// path; an empty path means console only.
void SummaryReporter::Finalize() {
    benchmark::ConsoleReporter::Finalize();
    const std::string text = summary();
    GetOutputStream() << text << std::flush;
    if (!summaryPath.empty()) {
        std::ofstream(summaryPath) << text;
    }
}
