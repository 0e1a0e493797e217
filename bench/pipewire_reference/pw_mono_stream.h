#pragma once

// What the native PipeWire probe and recorder share: one channel of floats through a stream on
// a thread loop of its own, linked by the session manager to the named sink.
#include <pipewire/pipewire.h>

// Stream events whose process callback calls T::onProcessFor(self); one table per type.
template <class T>
const pw_stream_events& processEventsFor() {
    static const pw_stream_events events = [] {
        pw_stream_events e{};
        e.version = PW_VERSION_STREAM_EVENTS;
        e.process = [](void* self) { T::onProcessFor(self); };
        return e;
    }();
    return events;
}

struct PwMonoStream {
    pw_thread_loop* loop = nullptr;
    pw_stream* stream = nullptr;
};

// Starts the loop and connects a stream of `rate` Hz taking `properties`; throws
// std::runtime_error saying `failure` and leaves nothing open when it cannot.
PwMonoStream openMonoStream(const char* loopName, const char* title, pw_properties* properties,
                            const pw_stream_events& events, void* self, pw_direction direction,
                            int rate, const char* failure);

// Disconnects and frees what is open; safe to call twice.
void closeMonoStream(PwMonoStream& open);
