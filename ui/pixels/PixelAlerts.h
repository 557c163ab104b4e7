#pragma once

// Alerts of the pixel routines, shown when a caller asks for something they do
// not support (a drawing mode, a pattern direction) or when an overlay's
// memory does not hold the pixels its bounds claim. The routine then goes on
// as documented; the alert only tells the developer.
//
// The default handler prints the alert to standard error and shows it in an
// alert window without waiting for the answer. A handler is called on the
// drawing thread, without any lock of the pixel routines held. Tests install
// a handler that records the alerts.

typedef void (*pixel_alert_handler)(const char* title, const char* text, const char* button);

void show_pixel_alert(const char* title, const char* text, const char* button);

// Installs a handler (null restores the default) and returns the previous one.
// Safe from any thread.
pixel_alert_handler set_pixel_alert_handler(pixel_alert_handler handler);
