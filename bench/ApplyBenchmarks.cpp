// Wall time of `tovo --apply` as users run it: one document (deformed at
// 640 x 480) applied to 16 pictures of 2000 x 1500, outputs as PNG. Run it
// as it is for all the processors, and under `taskset -c 0` for one: the
// program and its render threads follow the affinity they are given.
#include <benchmark/benchmark.h>

#include <sched.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace fs = std::filesystem;

namespace {

const int kPictures = 16;

class Pictures
{
public:
    Pictures()
    {
        char name[] = "/tmp/tovo-apply-bench-XXXXXX";
        m_folder = mkdtemp(name);
        run(std::string("'") + TOVO_SAMPLE_DOCUMENT + "' '" + m_folder + "/twirl.tovo' '" +
            m_folder + "/small.png' 640 480");
        run(std::string("'") + TOVO_SAMPLE_DOCUMENT + "' '" + m_folder + "/unused.tovo' '" +
            m_folder + "/photo.png' 2000 1500");
        for (int i = 0; i < kPictures; i++) {
            std::string input = m_folder + "/photo-" + std::to_string(i) + ".png";
            fs::copy_file(m_folder + "/photo.png", input);
            m_inputs += " '" + input + "'";
        }
    }
    ~Pictures() { fs::remove_all(m_folder); }

    // The command, quiet; true when it wrote every output.
    bool Apply() const
    {
        fs::remove_all(m_folder + "/out");
        return run("'" + std::string(TOVO_EXECUTABLE) + "' --apply '" + m_folder + "/twirl.tovo'" +
                   m_inputs + " --output-dir '" + m_folder + "/out' >/dev/null");
    }

private:
    static bool run(const std::string& command)
    {
        int status = std::system(command.c_str());
        return WIFEXITED(status) && WEXITSTATUS(status) == 0;
    }

    std::string m_folder;
    std::string m_inputs;
};

void BM_Apply16Pictures2000x1500(benchmark::State& state)
{
    static Pictures pictures;
    for (auto _ : state) {
        if (!pictures.Apply()) {
            state.SkipWithError("tovo --apply failed");
            return;
        }
    }
    cpu_set_t set;
    state.counters["processors"] =
        sched_getaffinity(0, sizeof(set), &set) == 0 ? CPU_COUNT(&set) : 0;
    state.counters["pictures_per_second"] = benchmark::Counter(
        double(kPictures) * double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_Apply16Pictures2000x1500)->Unit(benchmark::kSecond)->UseRealTime()->Iterations(3);

} // namespace

BENCHMARK_MAIN();
