// An open file descriptor, closed when its owner goes.
#pragma once

class TDescriptor {
  public:
    // Takes fd, which may be -1 for a failed open.
    explicit TDescriptor(int fd) : FFd(fd) {}
    ~TDescriptor();
    TDescriptor(const TDescriptor&) = delete;
    TDescriptor& operator=(const TDescriptor&) = delete;

    bool isOpen() const { return FFd >= 0; }
    int get() const { return FFd; }

  private:
    int FFd;
};
