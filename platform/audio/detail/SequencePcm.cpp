/*
 * Renders a list of timed MIDI events to stereo samples through FluidSynth. The constructor builds
 * the synthesiser and loads a bank, from memory through the file callbacks below or from a path.
 * Read then alternates between sending the events that are due and rendering up to the next one,
 * so notes start on their exact frame whatever block size is asked for. frame_ and nextEvent_
 * carry the place from one Read to the next, and Seek sets both back to the start.
 */
#include "platform/audio/detail/SequencePcm.h"

#include <fluidsynth.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <mutex>

#include "platform/audio/XmiLayout.h"
#include "platform/debug/DebugOutput.h"
#include "platform/fs/PathResolver.h"

namespace platform::audio::detail {

namespace {

// Instrument banks handed over in memory are opened by a name of this form:
// the prefix, the address and the size of the bytes.
constexpr const char* MEMORY_PREFIX = "memory:";

// One open bank: either file is set, or bytes, size and position describe a block of memory. The
// callbacks tell the two apart by file being null.
struct BankFile {
    std::FILE* file = nullptr;
    const uint8_t* bytes = nullptr;
    size_t size = 0;
    size_t position = 0;
};

void* OpenBank(const char* name) {
    auto* bank = new BankFile;
    void* address = nullptr;
    size_t size = 0;
    // A name counts as memory when both the address and the size parse; otherwise it is opened as
    // an ordinary path.
    if (std::strncmp(name, MEMORY_PREFIX, std::strlen(MEMORY_PREFIX)) == 0 &&
        std::sscanf(name + std::strlen(MEMORY_PREFIX), "%p:%zu", &address, &size) == 2) {
        bank->bytes = static_cast<const uint8_t*>(address);
        bank->size = size;
        return bank;
    }
    bank->file = std::fopen(name, "rb");
    if (bank->file != nullptr) return bank;
    delete bank;
    return nullptr;
}

// Succeeds just when the full count can be read; a short read is a failure. In memory the position
// then stays where it was.
int ReadBank(void* buffer, fluid_long_long_t count, void* handle) {
    auto* bank = static_cast<BankFile*>(handle);
    if (count < 0) return FLUID_FAILED;
    const auto want = static_cast<size_t>(count);
    if (bank->file != nullptr) return std::fread(buffer, 1, want, bank->file) == want ? FLUID_OK : FLUID_FAILED;
    // position never passes size, so this subtraction cannot wrap, whereas position + want could.
    if (bank->size - bank->position < want) return FLUID_FAILED;
    std::memcpy(buffer, bank->bytes + bank->position, want);
    bank->position += want;
    return FLUID_OK;
}

int SeekBank(void* handle, fluid_long_long_t offset, int origin) {
    auto* bank = static_cast<BankFile*>(handle);
    if (bank->file != nullptr)
        return std::fseek(bank->file, static_cast<long>(offset), origin) == 0 ? FLUID_OK : FLUID_FAILED;
    // SEEK_SET keeps the base of 0. With a size of 100, an offset of -10 from SEEK_END gives 90;
    // the end itself, 100, is also a valid target.
    long long base = 0;
    if (origin == SEEK_CUR) base = static_cast<long long>(bank->position);
    if (origin == SEEK_END) base = static_cast<long long>(bank->size);
    const long long target = base + offset;
    if (target < 0 || target > static_cast<long long>(bank->size)) return FLUID_FAILED;
    bank->position = static_cast<size_t>(target);
    return FLUID_OK;
}

fluid_long_long_t TellBank(void* handle) {
    auto* bank = static_cast<BankFile*>(handle);
    if (bank->file != nullptr) return std::ftell(bank->file);
    return static_cast<fluid_long_long_t>(bank->position);
}

int CloseBank(void* handle) {
    auto* bank = static_cast<BankFile*>(handle);
    if (bank->file != nullptr) std::fclose(bank->file);
    // Frees the BankFile made by OpenBank; the bytes of a memory bank belong to whoever handed
    // them over.
    delete bank;
    return FLUID_OK;
}

void LogSynth(int level, const char* message, void* user) {
    static_cast<void>(user);
    // Lower levels are more severe in FluidSynth, so panics, errors and warnings are written while
    // information and debug messages are dropped.
    if (level <= FLUID_WARN) WriteLogLine(std::string("Synthesiser : ") + message + "\n");
}

// FluidSynth's log functions are shared by the whole process, so they are installed once, however
// many sequences are made.
void QuietSynthLog() {
    static std::once_flag once;
    std::call_once(once, [] {
        for (int level : {FLUID_PANIC, FLUID_ERR, FLUID_WARN, FLUID_INFO, FLUID_DBG})
            fluid_set_log_function(level, LogSynth, nullptr);
    });
}

}  // namespace

// Owns the two library objects. The synthesiser uses the settings, so it must be deleted before
// them; null members cover a constructor that stopped half way.
struct SequencePcm::Synth {
    fluid_settings_t* settings = nullptr;
    fluid_synth_t* synth = nullptr;
    ~Synth() {
        if (synth != nullptr) delete_fluid_synth(synth);
        if (settings != nullptr) delete_fluid_settings(settings);
    }
};

SequencePcm::SequencePcm(MidiSequence sequence, std::span<const uint8_t> instruments, const std::string& soundFontPath)
    : synth_(std::make_unique<Synth>()), sequence_(std::move(sequence)) {
    QuietSynthLog();
    // Set before anything can fail, so the sequence has its full length even without a
    // synthesiser.
    endFrame_ = FrameOf(sequence_.endTick);
    synth_->settings = new_fluid_settings();
    if (synth_->settings == nullptr) return;
    fluid_settings_setnum(synth_->settings, "synth.sample-rate", RATE);
    fluid_settings_setint(synth_->settings, "synth.chorus.active", 0);
    synth_->synth = new_fluid_synth(synth_->settings);
    if (synth_->synth == nullptr) return;
    fluid_sfloader_t* loader = new_fluid_defsfloader(synth_->settings);
    if (loader != nullptr) {
        // The loader needs these callbacks before the first bank is loaded, since the memory name
        // below means nothing to ordinary file functions.
        fluid_sfloader_set_callbacks(loader, OpenBank, ReadBank, SeekBank, TellBank, CloseBank);
        fluid_synth_add_sfloader(synth_->synth, loader);
    }
    if (!instruments.empty()) {
        char name[64];
        // The name carries just the address, so the bytes must stay valid while the bank is read.
        // With 64-bit pointers it needs at most 7 + 18 + 1 + 20 = 46 characters and the
        // terminator, which fits in 64.
        std::snprintf(name, sizeof name, "%s%p:%zu", MEMORY_PREFIX, static_cast<const void*>(instruments.data()),
                      instruments.size());
        fontId_ = fluid_synth_sfload(synth_->synth, name, 1);
    }
    // A failed load leaves fontId_ negative, so the file is tried both when no bank was given and
    // when the given one was refused.
    if (fontId_ < 0 && !soundFontPath.empty()) {
        const std::string resolved = ResolvePath(soundFontPath);
        fontId_ = fluid_synth_sfload(synth_->synth, resolved.c_str(), 1);
    }
}

SequencePcm::~SequencePcm() = default;

// Widened to 64 bits and multiplied before dividing, so nothing overflows and the rounding does
// not add up from event to event. At 120 ticks a second, for example, tick 1 falls on frame 367
// and tick 2 on 735.
uint64_t SequencePcm::FrameOf(uint32_t tick) const {
    return static_cast<uint64_t>(tick) * RATE / xmi::TICKS_PER_SECOND;
}

size_t SequencePcm::Read(int16_t* samples, size_t frames) {
    // The inner min keeps the unsigned subtraction from wrapping; at the end the total is 0.
    const size_t total = static_cast<size_t>(std::min<uint64_t>(frames, endFrame_ - std::min(frame_, endFrame_)));
    size_t done = 0;
    while (done < total) {
        // Sends what is due at or before the current frame, in list order, so events sharing a
        // tick take effect together before any sample of that frame.
        while (nextEvent_ < sequence_.events.size() && FrameOf(sequence_.events[nextEvent_].tick) <= frame_) {
            const MidiEvent& event = sequence_.events[nextEvent_++];
            // Events are still used up without a synthesiser, which keeps the sequence's pace.
            if (synth_->synth == nullptr) continue;
            // The low four bits of the status byte are the channel, the high four the kind of
            // message.
            const int channel = event.status & 0x0F;
            switch (event.status & 0xF0) {
                case 0x80: fluid_synth_noteoff(synth_->synth, channel, event.data1); break;
                case 0x90: fluid_synth_noteon(synth_->synth, channel, event.data1, event.data2); break;
                case 0xA0: fluid_synth_key_pressure(synth_->synth, channel, event.data1, event.data2); break;
                case 0xB0: fluid_synth_cc(synth_->synth, channel, event.data1, event.data2); break;
                case 0xC0: fluid_synth_program_change(synth_->synth, channel, event.data1); break;
                case 0xD0: fluid_synth_channel_pressure(synth_->synth, channel, event.data1); break;
                // The bend is 14 bits, low seven first: data bytes 0 and 64 give 64 << 7 = 8192,
                // the centre.
                case 0xE0: fluid_synth_pitch_bend(synth_->synth, channel, event.data1 | (event.data2 << 7)); break;
                default: break;
            }
        }
        // Renders to the end of the request or to the next event, whichever is nearer. Asked for
        // 2048 frames at frame 1000 with an event at 1500, it renders 500, sends the event, then
        // renders up to 1548 more.
        uint64_t until = frame_ + (total - done);
        if (nextEvent_ < sequence_.events.size()) until = std::min(until, FrameOf(sequence_.events[nextEvent_].tick));
        // Every event due by now went out above, so the next lies ahead.
        const auto count = static_cast<int>(until - frame_);
        int16_t* out = samples + done * 2;
        if (synth_->synth != nullptr && fontId_ >= 0) {
            // Left and right go to the same buffer, starting at samples 0 and 1 and stepping by 2,
            // which interleaves them.
            fluid_synth_write_s16(synth_->synth, count, out, 0, 2, out, 1, 2);
        } else {
            std::memset(out, 0, static_cast<size_t>(count) * 2 * sizeof(int16_t));
        }
        frame_ += static_cast<uint64_t>(count);
        done += static_cast<size_t>(count);
    }
    return done;
}

bool SequencePcm::Seek(uint64_t frame) {
    static_cast<void>(frame);
    // The reset also undoes programs and controllers; the events replayed from the first one set
    // them again.
    if (synth_->synth != nullptr) fluid_synth_system_reset(synth_->synth);
    nextEvent_ = 0;
    frame_ = 0;
    return true;
}

}  // namespace platform::audio::detail
