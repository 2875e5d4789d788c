user_pref("browser.formfill.enable", true);
// a comment
user_pref("browser.startup.homepage", "https://a.test/\u00e9");
/* block */ pref("x", 1, locked);
user_pref("browser.formfill.enable", true);
