// How often one kind of fault happened and where it first did, so a report can point at the
// byte of the stream that went wrong without keeping every occurrence.
#pragma once

#include <vector>

struct TFaultPosition {
    long long byteIndex;  // among all bytes written to the chip since power-on, from 0
    long long timeNs;     // on the host clock the module was given its times in
};

class TFaultRecord {
  public:
    static constexpr int PositionsKept = 4;

    void add(const TFaultPosition& position) {
        ++FCount;
        if (FFirst.size() < PositionsKept) FFirst.push_back(position);
    }
    long long count() const { return FCount; }
    const std::vector<TFaultPosition>& first() const { return FFirst; }

  private:
    long long FCount = 0;
    std::vector<TFaultPosition> FFirst;
};
