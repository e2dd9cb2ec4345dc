// Opening an entry, the decoding thread, pacing, deinterlacing, scaling and
// sound; and the scan's probe, which shares the opening.
#include "receiver.h"

#include "tuner_process.h"

#include "driver_ops.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavfilter/avfilter.h>
#include <libavfilter/buffersink.h>
#include <libavfilter/buffersrc.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/opt.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

#include <cmath>
#include <memory>

namespace capture::stream {

namespace {

using Clock = std::chrono::steady_clock;

// av_strerror writes a generic text even for a code it does not know, so the card gets some words
// for every error.
std::string av_error(int rc) {
  char text[AV_ERROR_MAX_STRING_SIZE] = {};
  av_strerror(rc, text, sizeof text);
  return text;
}

// The FFmpeg free functions take the address of the pointer and null it. Here that clears only the
// local copy, which is enough because unique_ptr drops its own.
struct PacketFree {
  void operator()(AVPacket* p) const { av_packet_free(&p); }
};
struct FrameFree {
  void operator()(AVFrame* f) const { av_frame_free(&f); }
};
using PacketPtr = std::unique_ptr<AVPacket, PacketFree>;
using FramePtr = std::unique_ptr<AVFrame, FrameFree>;

// An opened entry: the container, a tuner command behind it, and the
// decoders of its picture and (when asked for) its sound. Every blocking
// step gives up at `deadline` or when *stop turns true.
struct Input {
  // on_interrupt and read_tuner look at this again and again, so moving it forward extends the
  // time. play_once renews it before each read, while probe_entry keeps one for opening and
  // decoding together.
  Clock::time_point deadline;
  // Borrowed, and may be null; the flag must outlive this object.
  const std::atomic<bool>* stop = nullptr;
  AVFormatContext* fmt = nullptr;
  // Set for tuner entries only. avformat_close_input leaves a custom AVIOContext alone, so the
  // destructor frees it.
  AVIOContext* avio = nullptr;
  TunerProcess tuner;
  bool tuned = false;
  AVCodecContext* video = nullptr;
  AVCodecContext* audio = nullptr;
  // -1 matches no packet, so a stream that was not chosen is never decoded.
  int video_index = -1;
  int audio_index = -1;

  Input() = default;
  // FFmpeg keeps this object's address for both callbacks, so it must stay where it was made.
  Input(const Input&) = delete;
  Input& operator=(const Input&) = delete;
  // Works after an opening that failed at any step, since the FFmpeg calls accept null. The
  // container closes before the avio it reads through.
  ~Input() {
    avcodec_free_context(&video);
    avcodec_free_context(&audio);
    avformat_close_input(&fmt);
    if (avio) {
      // Freed through avio and not through the pointer from open(), because FFmpeg may have
      // replaced the buffer since.
      av_freep(&avio->buffer);
      avio_context_free(&avio);
    }
  }

  bool interrupted() const { return (stop && stop->load()) || Clock::now() > deadline; }

  // FFmpeg polls this inside its blocking network calls; a nonzero answer makes the call give up
  // with an error.
  static int on_interrupt(void* opaque) { return static_cast<Input*>(opaque)->interrupted() ? 1 : 0; }

  // Feeds the command's output to FFmpeg. Bytes are passed on, 0 becomes end of file and -2 an I/O
  // error; any other result goes round again, so stop and deadline are checked between reads.
  static int read_tuner(void* opaque, std::uint8_t* buffer, int size) {
    auto* in = static_cast<Input*>(opaque);
    for (;;) {
      if (in->interrupted()) return AVERROR_EXIT;
      long n = in->tuner.read(buffer, size, 100);
      if (n > 0) return static_cast<int>(n);
      if (n == 0) return AVERROR_EOF;
      if (n == -2) return AVERROR(EIO);
    }
  }

  // Why the tuner command's output ended, or "".
  std::string tuner_end() {
    // Without a started command there is no ending to report, and callers can append the result to
    // any message.
    if (!tuned) return "";
    std::string how = tuner.ended_how();
    return how.empty() ? "" : " (tuner command: " + how + ")";
  }

  static AVCodecContext* open_decoder(const AVStream* s) {
    const AVCodec* codec = avcodec_find_decoder(s->codecpar->codec_id);
    if (!codec) return nullptr;
    AVCodecContext* c = avcodec_alloc_context3(codec);
    if (!c) return nullptr;
    // Slice threads only: frame threads would hold pictures back.
    c->thread_count = 0;
    c->thread_type = FF_THREAD_SLICE;
    // avcodec_free_context sets c to null, so a failure here also returns null, as the earlier
    // ones do.
    if (avcodec_parameters_to_context(c, s->codecpar) < 0 || avcodec_open2(c, codec, nullptr) < 0)
      avcodec_free_context(&c);
    return c;
  }

  // Opens the entry; "" when done, else why not, for the card.
  std::string open(const Entry& entry, int audio_track, bool want_audio) {
    // Allocated by hand so that the interrupt callback is in place before avformat_open_input
    // starts to connect. If that call fails it frees fmt and nulls it.
    fmt = avformat_alloc_context();
    if (!fmt) return "Out of memory";
    fmt->interrupt_callback.callback = on_interrupt;
    fmt->interrupt_callback.opaque = this;
    std::string url = entry.location;
    if (entry.tuner) {
      std::vector<std::string> words = split_command_line(entry.location);
      if (words.empty()) return "The tuner command line is not valid";
      std::string error;
      if (!tuner.start(words, &error)) return "The tuner command cannot run: " + error;
      tuned = true;
      constexpr int kBuffer = 1 << 16;
      auto* buffer = static_cast<unsigned char*>(av_malloc(kBuffer));
      // Write flag 0 and no seek callback: FFmpeg gets a read-only source it cannot seek in.
      avio = buffer ? avio_alloc_context(buffer, kBuffer, 0, this, read_tuner, nullptr, nullptr) : nullptr;
      if (!avio) {
        // Until avio_alloc_context succeeds the buffer still belongs to this function. av_free
        // ignores null, which covers a failed av_malloc.
        av_free(buffer);
        return "Out of memory";
      }
      fmt->pb = avio;
      fmt->flags |= AVFMT_FLAG_CUSTOM_IO;
      // With pb set FFmpeg opens nothing by this name, so the command line is never taken for a
      // URL.
      url = "pipe:";
    }
    AVDictionary* options = nullptr;
    // Network reads give up by themselves too (microseconds).
    av_dict_set(&options, "rw_timeout", std::to_string(kStallTimeoutMs * 1000LL).c_str(), 0);
    int rc = avformat_open_input(&fmt, url.c_str(), nullptr, &options);
    // avformat_open_input leaves the options nobody used in the dictionary, so it has to be freed
    // after success and failure alike.
    av_dict_free(&options);
    if (rc < 0) {
      // Here "" does not mean success: fmt is null now. Callers must look at the stop flag before
      // they use the Input; play_once tests m_stop, and probe_entry tests interrupted() before its
      // first read.
      if (stop && stop->load()) return "";
      // Tested before the general message, because a passed deadline comes back from FFmpeg only
      // as an interrupted call.
      if (Clock::now() > deadline) return "The stream does not answer" + tuner_end();
      return "The stream cannot be opened: " + av_error(rc) + tuner_end();
    }
    // Zapping should not wait the default five seconds on a live stream
    // whose sound track starts late.
    fmt->max_analyze_duration = 2 * AV_TIME_BASE;
    rc = avformat_find_stream_info(fmt, nullptr);
    if (rc < 0) return "Not a stream: " + av_error(rc) + tuner_end();
    video_index = av_find_best_stream(fmt, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
    if (video_index < 0) return "No picture in this stream" + tuner_end();
    video = open_decoder(fmt->streams[video_index]);
    if (!video) return "The picture cannot be decoded";
    if (want_audio && audio_track != 0) {
      // Counts sound streams from 1. With streams video, sound, sound and audio_track 2, n is 1 at
      // index 1 and 2 at index 2, so audio_index becomes 2.
      int n = 0;
      for (unsigned i = 0; i < fmt->nb_streams; ++i)
        if (fmt->streams[i]->codecpar->codec_type == AVMEDIA_TYPE_AUDIO && ++n == audio_track)
          audio_index = static_cast<int>(i);
      // Reached for -1, which n never equals, and for a number above the stream's track count.
      // Naming the video stream as related prefers sound of the same program.
      if (audio_index < 0) audio_index = av_find_best_stream(fmt, AVMEDIA_TYPE_AUDIO, -1, video_index, nullptr, 0);
      if (audio_index >= 0) audio = open_decoder(fmt->streams[audio_index]);
      // Sound that cannot be decoded is no reason to refuse the picture. With -1 its packets are
      // discarded below like those of other unused streams.
      if (!audio) audio_index = -1;
    }
    for (unsigned i = 0; i < fmt->nb_streams; ++i)
      if (static_cast<int>(i) != video_index && static_cast<int>(i) != audio_index)
        fmt->streams[i]->discard = AVDISCARD_ALL;
    return "";
  }
};

// yadif on interlaced pictures, built for the first picture's format and
// again when that changes; without it pictures pass as they are.
class Deinterlacer {
 public:
  // The graph owns its filters, so m_src and m_sink are not freed on their own.
  ~Deinterlacer() { avfilter_graph_free(&m_graph); }
  // Feeds a picture; then take() gives what is ready.
  bool put(AVFrame* frame, AVRational time_base) {
    // After a failed build the size and format stay noted, so it is not tried again for every
    // picture, only when one of them changes.
    if (frame->width != m_w || frame->height != m_h || frame->format != m_format) build(frame, time_base);
    if (!m_graph) return false;
    // KEEP_REF leaves the frame with the caller, who shows it as it is when this returns false and
    // unrefs it in either case.
    return av_buffersrc_add_frame_flags(m_src, frame, AV_BUFFERSRC_FLAG_KEEP_REF) >= 0;
  }
  // False also means that yadif wants more input: it needs the following picture, so a successful
  // put() may yield nothing until the next one.
  bool take(AVFrame* out) { return m_graph && av_buffersink_get_frame(m_sink, out) >= 0; }

 private:
  void build(AVFrame* f, AVRational tb) {
    avfilter_graph_free(&m_graph);
    m_w = f->width, m_h = f->height, m_format = f->format;
    m_graph = avfilter_graph_alloc();
    if (!m_graph) return;
    AVRational sar = f->sample_aspect_ratio.num > 0 ? f->sample_aspect_ratio : AVRational{1, 1};
    // A 1920x1080 picture in format 0 gives
    // "video_size=1920x1080:pix_fmt=0:time_base=1/90000:pixel_aspect=1/1" with a 1/90000 time base
    // and square pixels.
    std::string args = "video_size=" + std::to_string(f->width) + "x" + std::to_string(f->height) +
                       ":pix_fmt=" + std::to_string(f->format) + ":time_base=" + std::to_string(tb.num) + "/" +
                       std::to_string(tb.den) + ":pixel_aspect=" + std::to_string(sar.num) + "/" +
                       std::to_string(sar.den);
    AVFilterContext* yadif = nullptr;
    // The chain stops at the first failure, leaving one place to clean up. send_frame gives one
    // picture for each one put in, and deint=interlaced touches only those marked interlaced.
    bool ok = avfilter_graph_create_filter(&m_src, avfilter_get_by_name("buffer"), "in", args.c_str(), nullptr,
                                           m_graph) >= 0 &&
              avfilter_graph_create_filter(&yadif, avfilter_get_by_name("yadif"), "deinterlace",
                                           "mode=send_frame:parity=auto:deint=interlaced", nullptr, m_graph) >= 0 &&
              avfilter_graph_create_filter(&m_sink, avfilter_get_by_name("buffersink"), "out", nullptr, nullptr,
                                           m_graph) >= 0 &&
              avfilter_link(m_src, 0, yadif, 0) >= 0 && avfilter_link(yadif, 0, m_sink, 0) >= 0 &&
              avfilter_graph_config(m_graph, nullptr) >= 0;
    // A null graph is the sign for put() and take() that pictures pass unchanged.
    if (!ok) avfilter_graph_free(&m_graph);
  }

  AVFilterGraph* m_graph = nullptr;
  AVFilterContext* m_src = nullptr;
  AVFilterContext* m_sink = nullptr;
  int m_w = -1, m_h = -1, m_format = -1;
};

// 16-bit stereo at the output's rate from whatever the stream carries.
class Resampler {
 public:
  ~Resampler() { swr_free(&m_swr); }
  // The converted frames in samples(); 0 when nothing came out.
  int convert(const AVFrame* f) {
    // Made from the first frame's layout, format and rate. If that fails m_swr is null again, this
    // frame gives 0 and the next one tries anew.
    if (!m_swr) {
      AVChannelLayout in{};
      // Some streams give only a channel count. The usual layout for that count is taken then, or
      // stereo when even the count is missing.
      if (f->ch_layout.order == AV_CHANNEL_ORDER_UNSPEC || av_channel_layout_copy(&in, &f->ch_layout) < 0)
        av_channel_layout_default(&in, f->ch_layout.nb_channels > 0 ? f->ch_layout.nb_channels : 2);
      AVChannelLayout out = AV_CHANNEL_LAYOUT_STEREO;
      int rc = swr_alloc_set_opts2(&m_swr, &out, AV_SAMPLE_FMT_S16, AudioOut::kRate, &in,
                                   static_cast<AVSampleFormat>(f->format), f->sample_rate, 0, nullptr);
      av_channel_layout_uninit(&in);
      if (rc < 0 || swr_init(m_swr) < 0) {
        swr_free(&m_swr);
        m_failed = true;
      }
    }
    if (!m_swr) return 0;
    // An upper bound per channel that includes samples the converter still holds from earlier
    // frames; swr_convert returns how many really came out.
    int room = swr_get_out_samples(m_swr, f->nb_samples);
    if (room <= 0) return 0;
    m_samples.resize(static_cast<std::size_t>(room) * AudioOut::kChannels);
    auto* out = reinterpret_cast<std::uint8_t*>(m_samples.data());
    int n = swr_convert(m_swr, &out, room, const_cast<const std::uint8_t**>(f->extended_data), f->nb_samples);
    return n > 0 ? n : 0;
  }
  // Valid until the next convert(), which may move the buffer.
  const std::int16_t* samples() const { return m_samples.data(); }
  bool failed() const { return m_failed; }

 private:
  SwrContext* m_swr = nullptr;
  bool m_failed = false;
  std::vector<std::int16_t> m_samples;
};

// Scales `f` to w x h 0x00RRGGBB rows (stride w) into `dst`.
bool scale_picture(SwsContext** sws, const AVFrame* f, int w, int h, std::vector<std::uint32_t>& dst) {
  *sws = sws_getCachedContext(*sws, f->width, f->height, static_cast<AVPixelFormat>(f->format), w, h,
                              AV_PIX_FMT_BGR0, SWS_BILINEAR, nullptr, nullptr, nullptr);
  // sws_getCachedContext reuses the old context or frees it and returns another, so its result has
  // to replace *sws every time, null included.
  if (!*sws) return false;
  dst.resize(static_cast<std::size_t>(w) * h);
  // BGR0 is packed, so only the first plane is used. Its bytes B, G, R, 0 read as 0x00RRGGBB on a
  // little-endian machine. A row of 720 pixels takes 2880 bytes.
  std::uint8_t* planes[4] = {reinterpret_cast<std::uint8_t*>(dst.data()), nullptr, nullptr, nullptr};
  int strides[4] = {w * 4, 0, 0, 0};
  return sws_scale(*sws, f->data, f->linesize, 0, f->height, planes, strides) == h;
}

// Receiver threads still running.
std::mutex g_running_mutex;
std::condition_variable g_running_changed;
// Goes up before a thread is made and down as that thread's last step, under g_running_mutex.
int g_running = 0;

}  // namespace

bool wait_for_receivers(std::chrono::milliseconds limit) {
  std::unique_lock lock(g_running_mutex);
  return g_running_changed.wait_for(lock, limit, [] { return g_running == 0; });
}

Receiver::Receiver(Entry entry, std::shared_ptr<AudioOut> audio, int audio_track)
    : m_entry(std::move(entry)), m_audio(std::move(audio)), m_audio_track(audio_track) {
  // Whatever the stream before left in the sound queue goes now.
  if (m_audio) m_generation = m_audio->flush();
  // Starts without data, which picture() takes as no picture yet; it checks for a failed
  // allocation too.
  m_source = av_frame_alloc();
}

std::shared_ptr<Receiver> Receiver::start(Entry entry, std::shared_ptr<AudioOut> audio, int audio_track) {
  auto r = std::make_shared<Receiver>(std::move(entry), std::move(audio), audio_track);
  // The thread holds the receiver, so one left to finish keeps what it uses.
  {
    // Counted before the thread exists, so wait_for_receivers cannot see zero while one is about
    // to start.
    std::lock_guard lock(g_running_mutex);
    ++g_running;
  }
  r->m_thread = std::thread([r] {
    // When run() returns, play_once's Input is gone, and with it the connection or tuner command.
    r->run();
    {
      // Set under the mutex stop() waits with, so the wake-up cannot be missed. The block ends
      // before g_running_mutex is taken, so the two are never held together.
      std::lock_guard lock(r->m_wait_mutex);
      r->m_finished = true;
      r->m_wait.notify_all();
    }
    std::lock_guard lock(g_running_mutex);
    --g_running;
    g_running_changed.notify_all();
  });
  return r;
}

// The sound is flushed first, so it falls silent before the wait for the thread. A second call
// finds the thread no longer joinable and returns.
void Receiver::stop() {
  if (m_audio) m_audio->flush();
  std::unique_lock lock(m_wait_mutex);
  // Although atomic, this is set under the mutex: otherwise pause_until could test it, miss the
  // notify and sleep on to its full time.
  m_stop = true;
  m_wait.notify_all();
  bool finished = m_wait.wait_for(lock, std::chrono::milliseconds(kStopWaitMs), [&] { return m_finished; });
  lock.unlock();
  if (!m_thread.joinable()) return;
  // A finished thread has only the running count left to lower, so the join is short. A detached
  // one keeps this object alive through its own shared_ptr.
  if (finished)
    m_thread.join();
  else
    m_thread.detach();
}

Receiver::~Receiver() {
  // Only reached with the thread joined, detached, or ending as the last
  // holder (when stop() was never called).
  if (m_thread.joinable()) m_thread.detach();
  // The thread has left run() by now, so nothing else uses these and no lock is needed.
  av_frame_free(&m_source);
  sws_freeContext(m_render_sws);
  sws_freeContext(m_decode_sws);
}

// Takes effect with the next decoded picture; until then picture() scales the kept source itself.
void Receiver::request_size(int width, int height) {
  m_want_w = width;
  m_want_h = height;
}

// Copies m_newest when it already has the right size, else scales m_source again. The lock is held
// throughout, so publish() cannot swap the rows meanwhile.
bool Receiver::picture(std::uint32_t* dst, int width, int height, int stride, const PictureTransform& transform) {
  std::lock_guard lock(m_mutex);
  // A stream that ended or broke off shows its card at once, not its last picture.
  if (m_status.state != Reception::Playing || !m_source || !m_source->data[0] ||
      Clock::now() - m_newest_at > std::chrono::milliseconds(kStaleMs))
    return false;
  const std::vector<std::uint32_t>* rows = &m_newest;
  // After a resize from 1280x720 to 640x360, for example, m_newest keeps the old size until the
  // next publish(). m_rescaled is a separate buffer, so m_newest stays whole.
  if (m_w != width || m_h != height || m_newest.empty()) {
    if (!scale_picture(&m_render_sws, m_source, width, height, m_rescaled)) return false;
    rows = &m_rescaled;
  }
  // The source rows lie close together while dst has its own stride, both counted in pixels. With
  // width 720 and stride 768, row 2 is read at 1440 and written at 1536.
  for (int y = 0; y < height; ++y)
    transform.apply(rows->data() + static_cast<std::size_t>(y) * width, dst + static_cast<std::size_t>(y) * stride,
                    static_cast<std::size_t>(width));
  return true;
}

ReceptionStatus Receiver::status() const {
  std::lock_guard lock(m_mutex);
  return m_status;
}

// True when the time came, false when stop() woke it. A time already past returns at once.
bool Receiver::pause_until(Clock::time_point t) {
  std::unique_lock lock(m_wait_mutex);
  return !m_wait.wait_until(lock, t, [&] { return m_stop.load(); });
}

// Each round opens the entry from scratch. After a failure the status stays NoSignal with its
// reason, also during the next attempt, until publish() sets Playing.
void Receiver::run() {
  while (!m_stop) {
    std::string why = play_once();
    if (m_stop) break;
    {
      std::lock_guard lock(m_mutex);
      m_status = {Reception::NoSignal, why};
    }
    if (!pause_until(Clock::now() + std::chrono::milliseconds(kRetryMs))) break;
  }
}

// Scaling is done into m_back before the lock is taken, so the viewer waits only for the swap.
// Before the first request_size() the wanted size is 0 x 0 and nothing is scaled here.
void Receiver::publish(AVFrame* f) {
  int w = m_want_w, h = m_want_h;
  bool scaled = w > 0 && h > 0 && w <= kMaxFrameSide && h <= kMaxFrameSide &&
                scale_picture(&m_decode_sws, f, w, h, m_back);
  std::lock_guard lock(m_mutex);
  if (scaled) {
    m_newest.swap(m_back);
    m_w = w, m_h = h;
  } else {
    // Empty rows send picture() to m_source, whatever m_w and m_h still say.
    m_newest.clear();
  }
  // av_frame_ref needs an empty target. It shares the picture's data instead of copying it.
  av_frame_unref(m_source);
  av_frame_ref(m_source, f);
  m_newest_at = Clock::now();
  m_status = {Reception::Playing, ""};
  ++m_pictures;
}

// The text returned becomes the card's reason; "" is returned only when stopping.
std::string Receiver::play_once() {
  // Local, so every return below closes the stream and ends the tuner command.
  Input in;
  in.stop = &m_stop;
  in.deadline = Clock::now() + std::chrono::milliseconds(kOpenTimeoutMs);
  std::string why = in.open(m_entry, m_audio_track, m_audio != nullptr);
  if (!why.empty() || m_stop) return why;

  Deinterlacer deinterlacer;
  Resampler resampler;
  PacketPtr packet(av_packet_alloc());
  FramePtr frame(av_frame_alloc()), clean(av_frame_alloc());
  if (!packet || !frame || !clean) return "Out of memory";
  const AVRational video_tb = in.fmt->streams[in.video_index]->time_base;
  // Pacing: a picture's timestamp against the clock it started on.
  bool based = false;
  double base_ts = 0;
  Clock::time_point base_at;

  // Waits until the picture is due and publishes it; false only when stop() came during the wait.
  // A picture without a timestamp is shown at once.
  auto show = [&](AVFrame* f) -> bool {
    if (f->best_effort_timestamp != AV_NOPTS_VALUE) {
      double ts = static_cast<double>(f->best_effort_timestamp) * av_q2d(video_tb);
      auto now = Clock::now();
      // With base_ts 10.0 a picture stamped 10.04 is due 40 ms after base_at.
      auto due = based ? base_at + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(ts - base_ts))
                       : now;
      // A jump in the timestamps (or falling behind) starts the clock again.
      if (!based || due > now + std::chrono::seconds(1) || due < now - std::chrono::seconds(1)) {
        // A jump from 10 s to 50 s would mean a wait of about 40 s; the picture is shown now and
        // becomes the new base. One less than a second late is also shown at once but keeps the
        // base, so the stream catches up.
        based = true, base_ts = ts, base_at = now, due = now;
      }
      if (due > now && !pause_until(due)) return false;
    }
    publish(f);
    return true;
  };

  for (;;) {
    // Renewed for each read, so the time spent waiting in show() does not count as silence.
    in.deadline = Clock::now() + std::chrono::milliseconds(kStallTimeoutMs);
    int rc = av_read_frame(in.fmt, packet.get());
    // Must come before the tests of rc, because stopping makes the read fail as well.
    if (m_stop) return "";
    if (rc == AVERROR_EOF) return "The stream ended" + in.tuner_end();
    if (rc < 0) {
      if (Clock::now() > in.deadline) return "The stream stopped sending";
      return "The stream broke off: " + av_error(rc) + in.tuner_end();
    }
    if (packet->stream_index == in.video_index) {
      // A packet the decoder refuses is skipped, so damaged data does not end the stream.
      if (avcodec_send_packet(in.video, packet.get()) >= 0) {
        // One packet may give no picture or several, so the decoder is emptied before the next
        // packet.
        while (avcodec_receive_frame(in.video, frame.get()) >= 0) {
          if (deinterlacer.put(frame.get(), video_tb)) {
            while (deinterlacer.take(clean.get())) {
              // The answer is kept so that the frame is released before leaving.
              bool go_on = show(clean.get());
              av_frame_unref(clean.get());
              if (!go_on) return "";
            }
          } else if (!show(frame.get())) {
            return "";
          }
          av_frame_unref(frame.get());
        }
      }
    } else if (packet->stream_index == in.audio_index && in.audio) {
      if (avcodec_send_packet(in.audio, packet.get()) >= 0) {
        while (avcodec_receive_frame(in.audio, frame.get()) >= 0) {
          int n = resampler.convert(frame.get());
          // Sound is handed over as soon as it is decoded. Only the waits in show() hold back the
          // reading, and so the sound with it.
          if (n > 0) m_audio->push(resampler.samples(), static_cast<std::size_t>(n), m_generation);
          av_frame_unref(frame.get());
        }
      }
    }
    // av_read_frame hands over a reference that has to be released before the packet is used
    // again.
    av_packet_unref(packet.get());
  }
}

bool probe_entry(const Entry& entry, std::chrono::steady_clock::time_point deadline, const std::atomic<bool>* stop) {
  Input in;
  in.stop = stop;
  in.deadline = deadline;
  // Track 0 and no sound: only the picture's decoder is opened, and the other streams are
  // discarded.
  if (!in.open(entry, 0, false).empty()) return false;
  PacketPtr packet(av_packet_alloc());
  FramePtr frame(av_frame_alloc());
  if (!packet || !frame) return false;
  // interrupted() comes first because open() also returns "" when stopped, with no container to
  // read from.
  while (!in.interrupted() && av_read_frame(in.fmt, packet.get()) >= 0) {
    bool got = packet->stream_index == in.video_index && avcodec_send_packet(in.video, packet.get()) >= 0 &&
               avcodec_receive_frame(in.video, frame.get()) >= 0;
    av_packet_unref(packet.get());
    if (got) return true;
  }
  return false;
}

}  // namespace capture::stream
