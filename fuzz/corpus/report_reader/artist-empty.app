The kESTRiON Application System v1.oo - Artist Division Application

ÄÄÄ General Information ÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄ
Real Name: 
Two Digit Abbreviation: 
Handle: 
Street Address: 
City/State/Zip/Country: 
Voice Phone: 
Data Phone: 
Birthdate/Age: 
ÄÄÄ Vouchers / BBS References ÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄ
3 or more Vouchers: 


3 or more BBS References: 


ÄÄÄ Artist Information ÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄ
Have you ever drawn for any other groups: 


How many ANSis per Month: 
How many RiPs per Month: 
How many VGAs per Month: 

ÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄ

Upload your application to The Crimson Obelisk, kESTRiON App HQ - (818) 555-0194. 

ÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄ
