// The portable text control with a room: it takes no more than so many bytes of a stream, as
// the platform's control does with a text too large for the process's memory.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "platform/portable/text_model.h"

struct CrampedModel : TextModel {
  size_t Room = SIZE_MAX;
  int32_t StreamIn(uint32_t format, EditStream& stream) override {
    struct Cut {
      EditStream* Inner;
      size_t Left;
      static uint32_t Pull(uintptr_t cookie, char* buffer, int32_t count, int32_t* done) {
        auto* cut = reinterpret_cast<Cut*>(cookie);
        *done = 0;
        if (cut->Left == 0) return 0;
        const uint32_t stop =
            cut->Inner->Callback(cut->Inner->Cookie, buffer, int32_t(std::min<size_t>(count, cut->Left)), done);
        cut->Left -= size_t(std::max(*done, 0));
        return stop;
      }
    } cut{&stream, Room};
    EditStream limited{reinterpret_cast<uintptr_t>(&cut), 0, Cut::Pull};
    const int32_t result = TextModel::StreamIn(format, limited);
    stream.Error = limited.Error;
    return result;
  }
};
