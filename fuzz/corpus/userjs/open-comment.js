user_pref("browser.formfill.enable", true);
/* block *9 pref("x", 1, locked);
user_pref("browser.formfill.enable", true);
