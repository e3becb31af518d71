/*
 * Deletes a cursor through its virtual destructor, matching the decoders' new.
 */
#include "audio/DecoderInterface.h"

void DecoderInterface::DestroyCursor(DecoderCursorInterface* cursor) {
    delete cursor;
}
