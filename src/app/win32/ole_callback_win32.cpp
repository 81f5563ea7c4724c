// The text control's OLE callback: it stores and shows no embedded object, and a drop is taken
// as plain text only, after the whole text has been recorded for undo.
#include "app/win32/ole_callback_win32.h"

#include <windows.h>
#include <richedit.h>
#include <richole.h>

#include "editor/commands/edit_filter.h"

namespace {

class EditOleCallbackImpl final : public IRichEditOleCallback {
 public:
  STDMETHODIMP QueryInterface(REFIID, void** object) override {
    if (!object) return E_POINTER;
    *object = nullptr;
    return E_NOINTERFACE;
  }
  STDMETHODIMP_(ULONG) AddRef() override { return 2; }
  STDMETHODIMP_(ULONG) Release() override { return 1; }
  STDMETHODIMP GetNewStorage(LPSTORAGE*) override { return E_NOTIMPL; }
  STDMETHODIMP GetInPlaceContext(LPOLEINPLACEFRAME*, LPOLEINPLACEUIWINDOW*, LPOLEINPLACEFRAMEINFO) override {
    return E_NOTIMPL;
  }
  STDMETHODIMP ShowContainerUI(BOOL) override { return E_NOTIMPL; }
  STDMETHODIMP QueryInsertObject(LPCLSID, LPSTORAGE, LONG) override { return S_OK; }
  STDMETHODIMP DeleteObject(LPOLEOBJECT) override { return S_OK; }
  // The control asks once while data is dragged over it and again, "really", when it is dropped:
  // only the drop itself is recorded.
  STDMETHODIMP QueryAcceptData(LPDATAOBJECT, CLIPFORMAT* format, DWORD reco, BOOL really, HGLOBAL) override {
    if (reco == RECO_DROP) {
      if (format) *format = CF_TEXT;
      if (really) DroppedDataAccepted();
    }
    return S_OK;
  }
  STDMETHODIMP ContextSensitiveHelp(BOOL) override { return E_NOTIMPL; }
  STDMETHODIMP GetClipboardData(CHARRANGE*, DWORD, LPDATAOBJECT* data) override {
    if (!data) return E_POINTER;
    *data = nullptr;
    return E_NOTIMPL;
  }
  STDMETHODIMP GetDragDropEffect(BOOL, DWORD, LPDWORD) override { return E_NOTIMPL; }
  STDMETHODIMP GetContextMenu(WORD, LPOLEOBJECT, CHARRANGE*, HMENU* menu) override {
    if (menu) *menu = nullptr;
    return E_NOTIMPL;
  }
};

EditOleCallbackImpl TheCallback;

}  // namespace

IRichEditOleCallback* EditOleCallbackObject() { return &TheCallback; }
