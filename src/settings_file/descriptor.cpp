/*
 * Closes the descriptor on destruction, skipping the -1 of a failed open.
 */
#include "settings_file/descriptor.h"

#include <unistd.h>

TDescriptor::~TDescriptor() {
    if (isOpen()) ::close(FFd);
}
