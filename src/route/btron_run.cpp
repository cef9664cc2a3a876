/*
 * Runs the whole command: run() parses the arguments, has plan_faces name a folder for each face,
 * and passes the jobs to route_faces, whose callback prints face_line for each result and gathers
 * the flags behind the exit status. Worker threads share one job counter and one result slot per
 * job under a mutex, while the calling thread waits for the slots in job order and does the
 * reporting. Printing therefore needs no lock of its own, and the order of the output does not
 * depend on which face finishes first.
 */
#include "route/btron_run.h"

#include <algorithm>
#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <optional>
#include <thread>

#include "driver/advice.h"
#include "io/folder.h"
#include "io/shell_quote.h"
#include "io/utf16_text.h"
#include "mivo_version.h"
#include "route/btron_args.h"
#include "route/route_plan.h"
#include "words/words.h"

namespace mivo {
namespace {

// A face with no more characters than this missing lists them.
constexpr std::size_t listed_missing = 12;

std::string quoted(const std::string& name) {
    std::string text = "\"";
    return text.append(one_line(name)).append("\"");
}

std::string face_name(const face_job& job) {
    std::string text = quoted(job.font_path);
    if (job.collection) text = fill(tr("%s, font %s"), {text, std::to_string(job.face)});
    return text;
}

// Writes each character followed by its code in at least four hex digits: 0x41 gives "A U+0041",
// 0x20000 ends in "U+20000". Even eight digits fit the buffer.
std::string character_list(const std::vector<char32_t>& characters) {
    std::string text;
    for (const char32_t c : characters) {
        char code[16];
        std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(c));
        if (!text.empty()) text += ", ";
        append_utf8(text, c);
        text += std::string(" ") + code;
    }
    return text;
}

std::string source_words(const face_result& r) {
    if (!r.copied) return tr("the font as it stands");
    std::string copy = r.outlines_turned ? tr("mivo-prep's copy with TrueType outlines") : tr("mivo-prep's copy");
    if (r.filled == 0) return copy;
    return fill(r.filled == 1 ? tr("%s, %s character drawn with the glyph of its Windows form")
                              : tr("%s, %s characters drawn with the glyph of their Windows forms"),
                {copy, std::to_string(r.filled)});
}

int usage_error(const std::string& problem) {
    if (!problem.empty()) std::fprintf(stderr, "mivo-btron: %s\n", one_line(problem).c_str());
    std::fputs(tr(btron_usage), stderr);
    return 2;
}

// The way out for a folder that cannot be written: another one.
void advise_output_folder(const std::vector<std::string>& fonts) {
    // The command, when every name goes into it as the shell passes it.
    std::string command = "mivo-btron -o btron";
    for (const std::string& font : fonts) {
        // One name that shell_file_word cannot give drops the whole command, since a command
        // without that font would do only part of the job. The advice is then printed without an
        // example.
        const std::optional<std::string> word = shell_file_word(font);
        if (!word) {
            command.clear();
            break;
        }
        command += " " + *word;
    }
    const std::string text =
        command.empty()
            ? std::string(tr("a font's folder cannot be written: give -o FOLDER, a folder you can write, for the folders"))
            : fill(tr("a font's folder cannot be written: give -o FOLDER, a folder you can write, for the folders (%s)"),
                   {command});
    // What stdout still buffers goes out first, so that the advice follows the faces' lines on a
    // terminal.
    std::fflush(stdout);
    std::fprintf(stderr, "mivo-btron: %s\n", text.c_str());
}

int run(int argc, const char* const* argv, unsigned workers) {
    btron_args args;
    std::string problem;
    if (!parse_btron_args(argc, argv, args, problem)) return usage_error(problem);
    if (args.what == btron_args::action::help) {
        std::fputs(tr(btron_help), stdout);
        return 0;
    }
    if (args.what == btron_args::action::version) {
        std::printf("mivo-btron %s\n", MIVO_VERSION);
        return 0;
    }
    // A folder named with -o is made when it is missing; a failure to
    // make it shows in each face's line.
    if (const std::string& folder = args.options.output_folder; !folder.empty()) {
        if (kind_of_path(folder) == path_kind::missing) make_folder(folder);
    }
    const std::vector<face_job> jobs = plan_faces(args.fonts, args.options);
    bool all_ok = true, any_ok = false, unwritable = false;
    // route_faces calls this on the thread that called it, one result at a time, so the three
    // flags are plain variables.
    route_faces(jobs, args.options, workers, [&](const face_result& r) {
        std::printf("%s\n", face_line(r).c_str());
        for (const std::string& note : r.outline_notes) std::printf("* %s: %s\n", face_name(r.job).c_str(), note.c_str());
        std::fflush(stdout);
        all_ok = all_ok && r.ok;
        any_ok = any_ok || r.ok;
        unwritable = unwritable || r.unwritable;
    });
    if (any_ok) {
        std::printf("* %s\n", tr("copy each folder's files to the BTRON system together; its manual tells where they go"));
    }
    if (unwritable) advise_output_folder(args.fonts);
    return all_ok ? 0 : 1;
}

}  // namespace

std::string face_line(const face_result& r) {
    if (!r.ok) return "# " + face_name(r.job) + ": " + one_line(r.fault);
    std::string files;
    for (std::size_t i = 0; i < r.files.size(); ++i) {
        // Joins from the left, with "and" before the last name: three files become "a.ttf, a.zen"
        // and then "a.ttf, a.zen and a.han".
        if (i > 0) files = fill(i + 1 == r.files.size() ? tr("%s and %s") : tr("%s, %s"), {files, one_line(r.files[i])});
        else files = one_line(r.files[i]);
    }
    std::string text = fill(tr("* %s: folder %s holds %s (%s); %s of the %s characters of %s have a glyph"),
                            {face_name(r.job), quoted(r.folder), files, source_words(r), std::to_string(r.with_glyph),
                             std::to_string(r.characters), r.set_name});
    // Twelve missing characters are still listed; with thirteen the line ends at the counts.
    if (!r.missing.empty() && r.missing.size() <= listed_missing) {
        text = fill(tr("%s, not %s"), {text, character_list(r.missing)});
    }
    return text;
}

void route_faces(const std::vector<face_job>& jobs, const route_options& options, unsigned workers,
                 const std::function<void(const face_result&)>& report) {
    std::vector<std::optional<face_result>> results(jobs.size());
    // No more threads than jobs: 8 workers for 3 jobs become 3. With no jobs the count is raised
    // to 1, and the loop below simply runs zero times.
    workers = std::max(1u, std::min<unsigned>(workers, static_cast<unsigned>(jobs.size())));
    if (workers == 1) {
        for (const face_job& job : jobs) report(route_face(job, options));
        return;
    }
    std::mutex lock;
    std::condition_variable done;
    std::size_t next = 0;
    auto work = [&] {
        for (;;) {
            std::size_t mine = 0;
            {
                // The lock covers only the taking of a job number, so each job goes to one worker
                // and the slow route_face runs unlocked.
                const std::lock_guard<std::mutex> hold(lock);
                if (next == jobs.size()) return;
                mine = next++;
            }
            face_result result = route_face(jobs[mine], options);
            const std::lock_guard<std::mutex> hold(lock);
            results[mine] = std::move(result);
            // One wake-up is enough because only the reporting thread waits on `done`.
            done.notify_one();
        }
    };
    std::vector<std::thread> threads;
    for (unsigned i = 0; i < workers; ++i) threads.emplace_back(work);
    for (std::size_t reported = 0; reported < jobs.size(); ++reported) {
        std::unique_lock<std::mutex> hold(lock);
        // Waits for this very job: when job 2 finishes before job 0, the wake-up finds slot 0
        // empty and the wait goes on.
        done.wait(hold, [&] { return results[reported].has_value(); });
        face_result result = std::move(*results[reported]);
        results[reported].reset();
        // Released before reporting, so that slow output does not hold up workers that want their
        // next job or have a result to store.
        hold.unlock();
        report(result);
    }
    for (std::thread& t : threads) t.join();
}

int btron_main(int argc, const char* const* argv) {
    // hardware_concurrency() may return 0 when the number is unknown.
    return run(argc, argv, std::max(1u, std::thread::hardware_concurrency()));
}

int btron_main_in_one_thread(int argc, const char* const* argv) { return run(argc, argv, 1); }

}  // namespace mivo
