/* Stand-in for the phone's libandroid. The game calls none of its functions today (SDL reaches the
   window and assets itself), so this library exports nothing; it only lets the link line resolve. */
typedef int threeboards_no_android_calls;
