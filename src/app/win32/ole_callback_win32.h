// The one callback object the text control asks about embedded objects and dropped data.
#pragma once

struct IRichEditOleCallback;

// The static object; it counts no references and is never released.
IRichEditOleCallback* EditOleCallbackObject();
